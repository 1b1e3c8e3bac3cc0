/*
 * Records where a finger is and was in window points, converting to a view's coordinates only when
 * asked, so the answer fits the view's position at that moment.
 */
#include "platform/view/Touch.h"

#include "platform/view/View.h"

namespace platform {

Touch::Touch(int id, const QPointF& windowLocation, double timestamp)
    : id_(id), location_(windowLocation), previous_(windowLocation), timestamp_(timestamp) {}

View* Touch::view() const { return view_.data(); }

void Touch::setView(View* view) { view_ = view; }

QPointF Touch::locationInView(const View* view) const {
    // No view means window coordinates.
    if (!view) return location_;
    return view->convertPointFrom(location_, nullptr);
}

QPointF Touch::previousLocationInView(const View* view) const {
    if (!view) return previous_;
    return view->convertPointFrom(previous_, nullptr);
}

void Touch::moveTo(const QPointF& windowLocation, TouchPhase phase, double timestamp) {
    // Must come first, before the old location is overwritten.
    previous_ = location_;
    location_ = windowLocation;
    phase_ = phase;
    timestamp_ = timestamp;
}

}  // namespace platform
