#include "platform/gesture/LongPressGestureRecognizer.h"

#include <QLineF>

namespace platform {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) Clock::shared().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    if (state() != GestureState::Possible) return;
    start_ = centroid();
    cancelTimer();
    timer_ = Clock::shared().schedule(minimumDuration_, [this] {
        timer_ = 0;
        if (state() == GestureState::Possible && !touches_.empty()) setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == GestureState::Possible) {
        if (QLineF(start_, centroid()).length() > allowableMovement_) {
            cancelTimer();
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
    cancelTimer();
    if (isActive()) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    GestureRecognizer::reset();
}

}  // namespace platform
