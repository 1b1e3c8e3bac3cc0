/*
 * Measures the first two touches, lets the subclass judge and follow the measure, and drives the
 * states from that. Wheel steps take a second path to the same states through wheelStep, where a
 * timer stands in for the lift. Subclasses supply measure, isPastThreshold and follow.
 */
#include "platform/gesture/TwoFingerGestureRecognizer.h"

namespace platform {

namespace {
constexpr double kWheelIdle = 0.25;
}

void TwoFingerGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    if (touches_.size() >= 2 && !tracking_) {
        tracking_ = true;
        startMeasure_ = measure(touches_[0]->windowLocation(), touches_[1]->windowLocation());
    }
}

void TwoFingerGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (!tracking_ || touches_.size() < 2) return;
    const double now = measure(touches_[0]->windowLocation(), touches_[1]->windowLocation());
    if (state() == GestureState::Possible) {
        if (!isPastThreshold(startMeasure_, now)) return;
        // The figure is updated before the state changes, so that it is current when the new state
        // is set.
        follow(startMeasure_, now);
        setState(GestureState::Began);
    } else if (isActive()) {
        follow(startMeasure_, now);
        setState(GestureState::Changed);
    }
}

void TwoFingerGestureRecognizer::touchesEnded(const Touches& touches) {
    wheelLocation_ = centroid();
    GestureRecognizer::touchesEnded(touches);
    if (touches_.size() >= 2) return;
    tracking_ = false;
    if (isActive()) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible && touches_.empty()) {
        setState(GestureState::Failed);
    }
}

void TwoFingerGestureRecognizer::wheelStep(const QPointF& windowLocation, const std::function<void()>& apply) {
    if (!isEnabled()) return;
    wheelLocation_ = windowLocation;
    // A step after a finished gesture starts a new one; this must come before apply, since the
    // subclasses' reset clears the figure that apply changes.
    if (isFinished()) reset();
    const bool starting = state() == GestureState::Possible;
    apply();
    setState(starting ? GestureState::Began : GestureState::Changed);
    if (!isActive()) return;
    // Every step starts the wait again, so the gesture ends 0.25 s after the last one.
    wheelEnd_.start(kWheelIdle, [this] {
        if (isActive()) setState(GestureState::Ended);
        reset();
    });
}

void TwoFingerGestureRecognizer::reset() {
    wheelEnd_.cancel();
    GestureRecognizer::reset();
    tracking_ = false;
}

}  // namespace platform
