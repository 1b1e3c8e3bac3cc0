/*
 * A timer started on touch down, not a touch event, begins the gesture. Moving too far or lifting
 * first fails it; once begun, each move reports a change and the last lift ends it. The failing
 * paths and reset cancel the timer, so a waiting press cannot begin later.
 */
#include "platform/gesture/LongPressGestureRecognizer.h"

#include <QLineF>

namespace platform {

void LongPressGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    if (state() != GestureState::Possible) return;
    // A further finger while still Possible also gets here: the distance is then measured from the
    // new centroid and the wait is started again.
    start_ = centroid();
    pressTimer_.start(minimumDuration_, [this] {
        if (state() == GestureState::Possible && !touches_.empty()) setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == GestureState::Possible) {
        if (QLineF(start_, centroid()).length() > allowableMovement_) {
            pressTimer_.cancel();
            setState(GestureState::Failed);
        }
    } else if (isActive()) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches& touches) {
    wheelLocation_ = centroid();
    GestureRecognizer::touchesEnded(touches);
    if (!touches_.empty()) return;
    pressTimer_.cancel();
    if (isActive()) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void LongPressGestureRecognizer::reset() {
    pressTimer_.cancel();
    GestureRecognizer::reset();
}

}  // namespace platform
