/*
 * Holds the state and touch list common to gestures. Touch calls maintain the list, and setState()
 * is where a start is approved and actions are run. The base class itself only cancels or fails a
 * gesture; beginning or ending one is left to subclasses. After a finish, reset() makes the
 * recogniser ready again.
 */
#include "platform/gesture/GestureRecognizer.h"

#include <algorithm>

#include "platform/view/View.h"

namespace platform {

GestureRecognizer::GestureRecognizer(Action action) {
    // An empty action is not stored, because calling an empty std::function throws.
    if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling mid-gesture still tells the actions, with the state Cancelled.
    if (!enabled && isActive()) setState(GestureState::Cancelled);
}

// Consent from either side is enough, by flag or by delegate.
bool GestureRecognizer::canRunWith(GestureRecognizer* other) {
    if (simultaneous_ || other->simultaneous_) return true;
    if (delegate_ && delegate_->gestureRecognizerShouldRecognizeSimultaneously(this, other)) return true;
    return other->delegate_ && other->delegate_->gestureRecognizerShouldRecognizeSimultaneously(other, this);
}

bool GestureRecognizer::isFinished() const {
    return state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed;
}

QPointF GestureRecognizer::centroid() const {
    // Wheel gestures have no touches, so their stored position stands in and the division below
    // never meets zero. Touches at (10, 20) and (30, 40) give (20, 30).
    if (touches_.empty()) return wheelLocation_;
    QPointF sum;
    for (const Touch* touch : touches_) sum += touch->windowLocation();
    return sum / double(touches_.size());
}

QPointF GestureRecognizer::locationInView(const View* view) const {
    const QPointF inWindow = centroid();
    return view ? view->convertPointFrom(inWindow, nullptr) : inWindow;
}

void GestureRecognizer::addTouches(const Touches& touches) {
    for (Touch* touch : touches) {
        if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
    }
}

void GestureRecognizer::removeTouches(const Touches& touches) {
    for (Touch* touch : touches) touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
}

void GestureRecognizer::forgetTouch(const Touch* touch) {
    touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
}

void GestureRecognizer::touchesBegan(const Touches& touches) { addTouches(touches); }
void GestureRecognizer::touchesMoved(const Touches&) {}
void GestureRecognizer::touchesEnded(const Touches& touches) { removeTouches(touches); }
void GestureRecognizer::touchesCancelled(const Touches& touches) {
    // Losing even one of several touches this way ends the whole gesture; one already finished
    // keeps its state.
    removeTouches(touches);
    if (isActive()) {
        setState(GestureState::Cancelled);
    } else if (state_ == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void GestureRecognizer::wheel(const QPointF&, double, bool) {}

void GestureRecognizer::reset() {
    // Set directly rather than through setState(), so no action runs.
    state_ = GestureState::Possible;
    touches_.clear();
}

void GestureRecognizer::setState(GestureState state) {
    // Ended counts as a start when it comes straight from Possible, as with a discrete gesture.
    const bool starting = state_ == GestureState::Possible &&
                          (state == GestureState::Began || state == GestureState::Ended);
    if (starting) {
        // The gate is asked only once the delegate has agreed. A refusal runs no action, so a
        // caller has to read state() to learn whether its start succeeded.
        const bool allowed = (!delegate_ || delegate_->gestureRecognizerShouldBegin(this)) &&
                             (!beginGate_ || beginGate_(this));
        if (!allowed) {
            state_ = GestureState::Failed;
            return;
        }
    }
    state_ = state;
    if (state == GestureState::Began || state == GestureState::Changed || state == GestureState::Ended ||
        state == GestureState::Cancelled) {
        // Iterates over a copy, so an action that adds another does not invalidate the loop; the
        // new one first runs at the next state change.
        const std::vector<Action> actions = actions_;
        for (const Action& action : actions) action(this);
    }
}

}  // namespace platform
