#pragma once

#include <functional>

namespace platform {
class View;
}

// The guide's two bounces: a piece pops in (swells to 1.1 while fading in, then settles), and
// a step's pieces bounce out (swell, then shrink to half while fading out).
class MXStartupGuideMotion {
public:
    // After the delay, 0.3 s ease-out to alpha 1 and scale 1.1, then 0.1 s back to scale 1;
    // the completion runs inside the settling animation.
    static void popWithBounce(platform::View* view, double delay, std::function<void()> completion = {});
    // Every subview present now: 0.2 s to scale 1.1, then 0.2 s to scale 0.5 and alpha 0; then
    // the completion (the subviews are not removed).
    static void dismissSubviewsWithBounce(platform::View* view, std::function<void()> completion);
};
