#pragma once

#include <QEasingCurve>

namespace platform {

// Timing curves of animations. Default is the layer animations' gentle default; block animations
// use EaseInOut unless told otherwise.
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear, Default };

QEasingCurve easingCurve(AnimationCurve curve);
// The transition and layer timings by index: 0 ease-in-out, 1 ease-in, 2 ease-out, 3 linear,
// anything else the default.
AnimationCurve curveFromIndex(int index);

}  // namespace platform
