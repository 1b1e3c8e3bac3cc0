#pragma once

#include "platform/view/Touch.h"

class QSMaskView;

// The loupe follows the finger; every call is optional.
class QSMaskViewTouchDelegate {
public:
    virtual ~QSMaskViewTouchDelegate() = default;
    virtual void maskTouchBegan(const platform::Touches&, QSMaskView*) {}
    virtual void maskDrawPointMoved(const platform::Touches&, QSMaskView*) {}
    virtual void maskTouchEnded() {}
};
