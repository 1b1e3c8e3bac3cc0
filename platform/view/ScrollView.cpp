/*
 * Turns drags, pinches, wheel steps and calls from code into a new bounds origin, which is what
 * shifts the visible content. The two recognisers made in the constructor call back into onPan and
 * onPinch, and every path ends in moveTo, which sets the bounds and tells the delegate. Gestures
 * and the wheel clamp their offset to the content size first. Zooming transforms the view the
 * delegate names and takes the content size from its scaled frame, so the range of offsets follows
 * the scale.
 */
#include "platform/view/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/gesture/PinchGestureRecognizer.h"

namespace platform {

namespace {
// Points scrolled per wheel step: 2 steps at offset 100 lead to 100 - 2 * 40 = 20.
constexpr double kWheelStepPoints = 40;
}

ScrollView::ScrollView(const QRectF& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = new PanGestureRecognizer([this](GestureRecognizer*) { onPan(); });
    // Once the pan begins, the touch dispatcher cancels the touches of the views below, so a drag
    // that started on a control does not also act on it.
    pan_->setCancelsTouchesInView(true);
    addGestureRecognizer(pan_);
    pinch_ = new PinchGestureRecognizer([this](GestureRecognizer*) { onPinch(); });
    // Only the pinch asks this view whether it may begin; see canZoom.
    pinch_->setDelegate(this);
    addGestureRecognizer(pinch_);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const QSizeF& size) { contentSize_ = size; }

// Stops drags and the wheel, which tests the flag itself because it bypasses the pan. Pinches and
// offsets set from code still work.
void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

// Content 500 high in bounds 200 high allows 300. Content smaller than the bounds gives 0, not a
// negative value, which also keeps the limits in clamped in order, as std::clamp requires.
QPointF ScrollView::maximumOffset() const {
    return QPointF(std::max(0.0, contentSize_.width() - bounds().width()),
                   std::max(0.0, contentSize_.height() - bounds().height()));
}

QPointF ScrollView::clamped(const QPointF& offset) const {
    const QPointF most = maximumOffset();
    return QPointF(std::clamp(offset.x(), 0.0, most.x()), std::clamp(offset.y(), 0.0, most.y()));
}

// Does not clamp: callers that need a valid offset pass it through clamped first. The delegate is
// told even if the offset stays the same.
void ScrollView::moveTo(const QPointF& offset) {
    QRectF area = bounds();
    area.moveTopLeft(offset);
    setBounds(area);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// The offset is taken as given, even outside the content. Only the animated form reports
// scrollViewDidEndScrollingAnimation.
void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    if (!animated) return moveTo(offset);
    Animator::shared().animate(kAnimatedScrollDuration, 0, {AnimationCurve::EaseInOut, true},
                               [this, offset] { moveTo(offset); },
                               [this](bool) {
                                   if (delegate_) delegate_->scrollViewDidEndScrollingAnimation(this);
                               });
}

// Moves no further than needed: with bounds 100 wide at offset 0, a rectangle from 150 to 180
// gives 180 - 100 = 80. The right and bottom tests see the offset already changed by the left and
// top ones, so they decide for a rectangle larger than the bounds.
void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated) {
    QPointF offset = contentOffset();
    const QSizeF size = bounds().size();
    if (rect.left() < offset.x()) offset.setX(rect.left());
    if (rect.right() > offset.x() + size.width()) offset.setX(rect.right() - size.width());
    if (rect.top() < offset.y()) offset.setY(rect.top());
    if (rect.bottom() > offset.y() + size.height()) offset.setY(rect.bottom() - size.height());
    setContentOffset(clamped(offset), animated);
}

// Picks the resting page for each axis. With pages of 320 and a drag from 320 released at 400, a
// slow release rounds 1.25 to page 1 and returns to 320, while a speed of -500 goes to page 2, at
// 640. Negative speed means the finger moves left or up, which raises the offset. The final clamp
// holds the first and last page.
QPointF ScrollView::pageAligned(const QPointF& offset, const QPointF& velocity) const {
    const QSizeF page = bounds().size();
    auto settle = [](double value, double pageSize, double speed, double start) {
        // An empty view has no pages, and dividing by its size must be avoided.
        if (pageSize <= 0) return value;
        const double startPage = std::round(start / pageSize);
        double target = std::round(value / pageSize);
        // A flick turns at least one page in its direction.
        if (speed < -300 && target >= startPage) target = startPage + 1;
        if (speed > 300 && target <= startPage) target = startPage - 1;
        return target * pageSize;
    };
    return clamped(QPointF(settle(offset.x(), page.width(), velocity.x(), dragStartOffset_.x()),
                           settle(offset.y(), page.height(), velocity.y(), dragStartOffset_.y())));
}

void ScrollView::onPan() {
    switch (pan_->state()) {
        case GestureState::Began:
            dragging_ = true;
            // The drag is computed from this fixed start, not from step to step, and pageAligned
            // needs it on release to know the page the drag left.
            dragStartOffset_ = contentOffset();
            if (delegate_) delegate_->scrollViewWillBeginDragging(this);
            [[fallthrough]];
        case GestureState::Changed: {
            // The translation is measured in our own (moving) coordinates: go by the window's.
            const QPointF inWindow = pan_->translationInView(nullptr);
            // Content follows the finger: a translation of -30 raises the offset by 30.
            const QPointF wanted = dragStartOffset_ - inWindow;
            moveTo(clamped(wanted));
            break;
        }
        case GestureState::Ended:
        // A cancelled drag settles like a finished one, so paging does not leave the content
        // between two pages.
        case GestureState::Cancelled: {
            dragging_ = false;
            // Read once, so that the delegate is told the same thing that is then done, even if it
            // changes paging in the call.
            const bool settles = paging_;
            if (delegate_) delegate_->scrollViewDidEndDragging(this, settles);
            if (settles) {
                const QPointF target = pageAligned(contentOffset(), pan_->velocityInView(nullptr));
                Animator::shared().animate(kAnimatedScrollDuration, 0, {AnimationCurve::EaseOut, true},
                                           [this, target] { moveTo(target); },
                                           [this](bool) {
                                               if (delegate_) delegate_->scrollViewDidEndDecelerating(this);
                                           });
            }
            break;
        }
        default: break;
    }
}

// With the default limits of 1 and 1 there is no range, so zooming is off until a larger maximum
// is set.
bool ScrollView::canZoom() { return delegate_ && delegate_->viewForZooming(this) && maxZoom_ > minZoom_; }

// A pinch zooms only content that can zoom; otherwise the wheel scrolls.
bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer) {
    return recognizer != pinch_ || canZoom();
}

// Zooms about the pinch's centre (the pointer, for the wheel): the content under it stays there.
void ScrollView::onPinch() {
    if (!canZoom()) return;
    if (pinch_->state() == GestureState::Began || pinch_->state() == GestureState::Changed) {
        View* zooming = delegate_->viewForZooming(this);
        const QPointF at = pinch_->locationInView(this);
        // The content point under the fingers must be taken before the scale changes.
        const QPointF held = zooming->convertPointFrom(at, this);
        setZoomScale(zoomScale_ * pinch_->scale());
        // Makes the next callback report only the change since this one; otherwise the whole
        // factor would be multiplied in again.
        pinch_->setScale(1);
        // If the held point now lies at 240 and the fingers are at 200, the offset grows by 40 to
        // bring it back under them.
        moveTo(clamped(contentOffset() + zooming->convertPointTo(held, this) - at));
    }
}

void ScrollView::setZoomScale(double scale, bool animated) {
    View* zooming = delegate_ ? delegate_->viewForZooming(this) : nullptr;
    // The scale is stored even when there is no view to apply it to.
    zoomScale_ = std::clamp(scale, minZoom_, maxZoom_);
    if (!zooming) return;
    auto apply = [this, zooming] {
        zooming->setTransform(QTransform::fromScale(zoomScale_, zoomScale_));
        const QRectF frame = zooming->frame();
        // Puts the scaled frame back at the origin: a frame starting at (-50, -50) moves the
        // centre by (50, 50). Offsets count from 0, so content left of or above it could not be
        // reached.
        zooming->setCenter(zooming->center() - frame.topLeft());
        contentSize_ = frame.size();
    };
    if (animated) {
        Animator::shared().animate(kAnimatedScrollDuration, apply);
    } else {
        apply();
    }
    // Sent once per call and not tied to the end of the animation.
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

void ScrollView::zoomToRect(const QRectF& rect, bool animated) {
    View* zooming = delegate_ ? delegate_->viewForZooming(this) : nullptr;
    if (!zooming || rect.isEmpty()) return;
    const QSizeF size = bounds().size();
    auto apply = [this, rect, size] {
        // The smaller ratio keeps the whole rectangle visible: 100 x 100 in bounds of 300 x 200
        // gives min(3, 2) = 2.
        setZoomScale(std::min(size.width() / rect.width(), size.height() / rect.height()));
        // Uses zoomScale_, not the ratio above, because setZoomScale may have clamped it.
        const QPointF centre = rect.center() * zoomScale_;
        moveTo(clamped(centre - QPointF(size.width() / 2, size.height() / 2)));
    };
    if (animated) {
        Animator::shared().animate(kAnimatedScrollDuration, apply);
    } else {
        apply();
    }
}

void ScrollView::scrollByWheel(double steps) {
    if (!scrollEnabled_) return;
    // The wheel goes sideways only when the content has room to scroll in width but none in
    // height.
    const bool vertical = maximumOffset().y() > 0 || maximumOffset().x() <= 0;
    QPointF offset = contentOffset();
    if (paging_) return turnPageByWheel(steps, vertical);
    if (vertical) offset.ry() -= steps * kWheelStepPoints; else offset.rx() -= steps * kWheelStepPoints;
    moveTo(clamped(offset));
}

// With paging a wheel turn is a flick: the next page in its direction, settled as after a drag.
void ScrollView::turnPageByWheel(double steps, bool vertical) {
    const double page = vertical ? bounds().height() : bounds().width();
    if (page <= 0 || steps == 0) return;
    QPointF target = contentOffset();
    double& along = vertical ? target.ry() : target.rx();
    // Only the sign of steps counts. With pages of 200 at offset 390, a negative step rounds 1.95
    // to page 2 and goes to page 3, at 600.
    along = (std::round(along / page) + (steps > 0 ? -1 : 1)) * page;
    target = clamped(target);
    Animator::shared().animate(kAnimatedScrollDuration, 0, {AnimationCurve::EaseOut, true},
                               [this, target] { moveTo(target); },
                               [this](bool) {
                                   if (delegate_) delegate_->scrollViewDidEndDecelerating(this);
                               });
}

}  // namespace platform
