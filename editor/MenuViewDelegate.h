#pragma once

#include "platform/Image.h"

// What the result menu asks of the result screen.
class MenuViewDelegate {
public:
    virtual ~MenuViewDelegate() = default;
    // The picture shown now, kept as a draft's preview.
    virtual platform::Image getImageForDraftPrevew() = 0;
    virtual void menuViewClickedMoveToHome() = 0;
};
