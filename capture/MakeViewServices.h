#pragma once

#include <functional>

#include "platform/anim/Transition.h"

namespace platform {
class ViewController;
}  // namespace platform
class MakeViewMaskEditor;
class MXThreadQueue;
class PhotoSelectViewController;

// What the make-flow container uses of the job queue, the busy overlay, the first-use guide and
// the navigation stack, and how it makes its two screens. standard() is the application's;
// tests put recording stand-ins in its place.
struct MakeViewServices {
    MXThreadQueue* queue = nullptr;
    std::function<void()> startIndicator;
    std::function<void()> stopIndicator;
    std::function<void(int step)> showGuide;
    std::function<void(bool animated)> dismissGuide;
    std::function<void(platform::ViewController* screen, platform::TransitionDirection from)> pop;
    std::function<MakeViewMaskEditor*()> makeMaskEditor;
    std::function<PhotoSelectViewController*()> makePicker;

    static MakeViewServices standard();
    // The mask editor lives in a layer above this one: the application installs its maker at
    // start-up. Until then standard() makes the stand-in, which only shows the picked ids.
    static void setMaskEditorFactory(std::function<MakeViewMaskEditor*()> factory);
};
