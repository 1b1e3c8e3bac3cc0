/*
 * Counts taps by watching touches go down and up, and ends once enough of them are complete.
 * Between two taps the state stays Possible and a timer limits the wait; taps_ lives across the
 * taps while mostTouches_ is cleared for each one.
 */
#include "platform/gesture/TapGestureRecognizer.h"

#include <QLineF>

namespace platform {

namespace {
constexpr double kAllowedMovement = 10;
constexpr double kNextTapWithin = 0.35;
}  // namespace

void TapGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    nextTapWait_.cancel();
    // Equal sizes mean that no other touch was down before, so only the start of a tap sets the
    // point.
    if (touches_.size() == touches.size()) start_ = centroid();
    mostTouches_ = std::max(mostTouches_, numberOfTouches());
    if (mostTouches_ > touchesRequired_) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == GestureState::Possible && QLineF(start_, centroid()).length() > kAllowedMovement) {
        setState(GestureState::Failed);
    }
}

void TapGestureRecognizer::touchesEnded(const Touches& touches) {
    wheelLocation_ = centroid();
    GestureRecognizer::touchesEnded(touches);
    if (state() != GestureState::Possible || !touches_.empty()) return;
    // Too many fingers have failed already on touch down, so this catches a tap made with too few.
    if (mostTouches_ != touchesRequired_) {
        setState(GestureState::Failed);
        return;
    }
    mostTouches_ = 0;
    if (++taps_ >= tapsRequired_) {
        setState(GestureState::Ended);
        return;
    }
    nextTapWait_.start(kNextTapWithin, [this] {
        if (state() == GestureState::Possible) {
            setState(GestureState::Failed);
            reset();
        }
    });
}

void TapGestureRecognizer::reset() {
    // Going on here would clear taps_, and a double tap could never be completed.
    if (nextTapWait_.isPending() && state() == GestureState::Possible) return;  // waiting for the next tap
    GestureRecognizer::reset();
    taps_ = 0;
    mostTouches_ = 0;
}

}  // namespace platform
