#pragma once

#include <QString>
#include <functional>

#include "platform/anim/AnimationCurve.h"

namespace platform {

enum class TransitionType { Fade, Push, MoveIn, Reveal, Cube, PageCurl, PageUnCurl };
enum class TransitionDirection { FromLeft, FromRight, FromTop, FromBottom };

// A picture change of a view's layer: the view as it looks when the transition is added is
// blended into how it looks after the changes that follow in the same turn of the run loop
// (taken at the first frame), over the duration. While it runs the view shows the blend.
struct Transition {
    TransitionType type = TransitionType::Fade;
    TransitionDirection direction = TransitionDirection::FromRight;
    double duration = 0.25;
    AnimationCurve curve = AnimationCurve::Default;
    double startProgress = 0;
    double endProgress = 1;
    bool removedOnCompletion = true;  // false: the end picture stays until the key is removed
    std::function<void()> didStart;
    std::function<void(bool finished)> didStop;

    static QString typeName(TransitionType type);
    static TransitionType typeFromName(const QString& name, bool* known = nullptr);
};

}  // namespace platform
