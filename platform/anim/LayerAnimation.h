#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/anim/AnimatedValue.h"
#include "platform/anim/AnimationCurve.h"

namespace platform {

// An explicit animation of a view's layer: one or more properties from a value (or from what
// is shown now) to a value. Unlike block animations it leaves the model alone: when it is
// removed the view shows its model values again, unless it is kept filled forwards.
struct LayerAnimation {
    struct Change {
        AnimatedProperty property;
        std::optional<AnimatedValue> from;  // none: from the value shown when it starts
        AnimatedValue to;
    };
    std::vector<Change> changes;
    double duration = 0.25;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::Default;
    bool removedOnCompletion = true;
    bool fillForwards = false;  // with removedOnCompletion false: keeps showing the end values
    // Called once when the animation ends (true) or is removed or replaced early (false).
    std::function<void(bool finished)> didStop;
};

}  // namespace platform
