#pragma once

#include <functional>

namespace platform {
class View;
}

// Told when a page transition starts and stops.
class QSAnimationTransitionDelegate {
public:
    virtual ~QSAnimationTransitionDelegate() = default;
    virtual void animationDidStart() {}
    virtual void animationDidStop(bool /*finished*/) {}
};

// The reusable view animations: the pop by which pop-ups and pads appear, the matching
// dismissal, and page transitions (curls and cubes).
class QSAnimation {
public:
    using Block = std::function<void()>;

    static constexpr double kSwellScale = 1.1;
    static constexpr double kShrunkScale = 0.5;
    static inline const char* const kTransitionKey = "pageCurlAnimation";

    // Grows the view (from whatever scale and alpha it shows) past full size, then settles it;
    // the completion runs inside the settling animation, so its changes settle along.
    static void animationPopWithBounce(platform::View* view, Block completion = {});
    static void animationPopWithBounce(platform::View* view, double delay, Block completion);
    // Swells the view, then shrinks and fades it; the view stays where it is.
    static void animationDismissWithBounce(platform::View* view, Block completion = {});
    // The same for every subview the view has now.
    static void animationDismissSubviewsWithBounce(platform::View* view, Block completion = {});

    // Page transitions. The ease index: 0 ease-in-out, 1 ease-in, 2 ease-out, 3 linear, other
    // the default timing. The cubes run on both views, so their blocks are called twice.
    static void animationPageCurlUp(platform::View* view, double duration, double delay, double endProgress, int ease,
                                    QSAnimationTransitionDelegate* delegate, Block animation, Block completion);
    static void animationPageCurlDown(platform::View* view, double duration, double delay, double startProgress,
                                      double endProgress, int ease, QSAnimationTransitionDelegate* delegate,
                                      Block animation, Block completion);
    static void animationPageCubeToRight(platform::View* appearing, platform::View* disappearing, double duration,
                                         double delay, double startProgress, double endProgress, int ease,
                                         QSAnimationTransitionDelegate* delegate, Block animation, Block completion);
    static void animationPageCubeToLeft(platform::View* appearing, platform::View* disappearing, double duration,
                                        double delay, double startProgress, double endProgress, int ease,
                                        QSAnimationTransitionDelegate* delegate, Block animation, Block completion);
};
