#pragma once

#include "platform/Image.h"

// The result screen, as the result menu needs it.
class MenuViewDelegate {
public:
    virtual ~MenuViewDelegate() = default;
    // The uncropped picture with filter and turns, kept as a draft's preview.
    virtual platform::Image getImageForDraftPrevew() = 0;
    virtual void menuViewClickedMoveToHome() = 0;
};
