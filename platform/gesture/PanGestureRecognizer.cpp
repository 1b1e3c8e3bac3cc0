/*
 * Follows the centroid of all touches and derives a translation and a velocity from it. Both are
 * kept in window coordinates and converted only when a caller asks for them in a view. The
 * translation is not stored but is always lastCentroid_ minus start_, so setTranslation and rebase
 * work by shifting start_.
 */
#include "platform/gesture/PanGestureRecognizer.h"

#include <QLineF>

#include "platform/Clock.h"
#include "platform/view/View.h"

namespace platform {

namespace {
constexpr double kStartDistance = 10;
}

// Converts the vector's tip and the window origin and subtracts them, so the view's position
// cancels out and only its scale or turn remains. In a view at (100, 50) drawn at double size,
// (20, 0) gives (-40, -25) minus (-50, -25), which is (10, 0).
QPointF PanGestureRecognizer::inView(const QPointF& windowVector, const View* view) const {
    if (!view) return windowVector;
    const QPointF origin = view->convertPointFrom(QPointF(0, 0), nullptr);
    return view->convertPointFrom(windowVector, nullptr) - origin;
}

QPointF PanGestureRecognizer::translationInView(const View* view) const {
    return inView(lastCentroid_ - start_, view);
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View* view) {
    const QPointF wanted = view ? view->convertPointTo(translation, nullptr) - view->convertPointTo(QPointF(), nullptr)
                                : translation;
    // With the centroid at 130, setting 0 moves start_ to 130, so a next move to 135 reports 5
    // rather than the whole way.
    start_ = lastCentroid_ - wanted;
}

QPointF PanGestureRecognizer::velocityInView(const View* view) const { return inView(velocity_, view); }

// With start_ at 100 and the last centroid at 120, a finger that pulls the centroid to 160 moves
// start_ to 140, and the translation stays 20.
void PanGestureRecognizer::rebase() {
    // A finger added or lifted moves the centroid: keep the translation continuous.
    const QPointF translation = lastCentroid_ - start_;
    lastCentroid_ = centroid();
    start_ = lastCentroid_ - translation;
}

void PanGestureRecognizer::touchesBegan(const Touches& touches) {
    const bool first = touches_.empty();
    GestureRecognizer::touchesBegan(touches);
    if (first) {
        start_ = lastCentroid_ = centroid();
        velocity_ = QPointF();
        lastTime_ = Clock::shared().now();
    } else {
        rebase();
    }
    if (numberOfTouches() > maxTouches_ && state() == GestureState::Possible) setState(GestureState::Failed);
}

void PanGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    const QPointF now = centroid();
    const double time = Clock::shared().now();
    // Two events with the same time keep the previous velocity, as dividing by the zero interval
    // would spoil it.
    if (time > lastTime_) velocity_ = (now - lastCentroid_) / (time - lastTime_);
    lastTime_ = time;
    lastCentroid_ = now;
    if (state() == GestureState::Possible) {
        const bool enoughTouches = numberOfTouches() >= minTouches_ && numberOfTouches() <= maxTouches_;
        if (enoughTouches && QLineF(start_, now).length() >= kStartDistance) setState(GestureState::Began);
    } else if (isActive()) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (!touches_.empty()) {
        rebase();
        return;
    }
    // No touch is left to take a centroid from, so the last one followed stands in.
    wheelLocation_ = lastCentroid_;
    if (isActive()) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    velocity_ = QPointF();
}

}  // namespace platform
