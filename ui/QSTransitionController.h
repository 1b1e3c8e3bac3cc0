#pragma once

#include <functional>

#include "platform/anim/Transition.h"

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

// Screen changes: pushes and pops on the navigation stack shown as a half-second push, and
// child screens sliding in from the right edge and out again.
class QSTransitionController {
public:
    using Block = std::function<void()>;
    static constexpr double kDuration = 0.5;
    static inline const char* const kTransitionKey = "transition";

    static void transitionViewControllerPush(platform::NavigationController* navigation,
                                             platform::ViewController* from, platform::ViewController* to,
                                             platform::TransitionDirection direction);
    static void transitionViewControllerPop(platform::NavigationController* navigation,
                                            platform::TransitionDirection direction);
    // Pops to the root with the platform's own animation.
    static void transitionViewControllerPopAll(platform::NavigationController* navigation);
    // Adds the child and slides its view in from beyond the parent's right edge.
    static void transitionViewControllerAddFrom(platform::ViewController* parent, platform::ViewController* child,
                                                Block completion = {});
    // Slides the child out to the right, runs the block (the child can still be read), then
    // removes the child and releases it.
    static void transitionViewControllerRemove(platform::ViewController* child, Block completion = {});

private:
    static void addPushTransition(platform::NavigationController* navigation,
                                  platform::TransitionDirection direction);
};
