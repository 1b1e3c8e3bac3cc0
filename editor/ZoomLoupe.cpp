/*
 * Mirrors a canvas by moving and resizing two image views inside a clipped window. Each new touch
 * point recomputes both frames from the canvas's current zoom and takes its current images again.
 */
#include "editor/ZoomLoupe.h"

#include "editor/CircleOverlayView.h"
#include "editor/QSMaskView.h"
#include "platform/view/ImageView.h"

ZoomLoupe::ZoomLoupe() : ZoomLoupe(QRectF(0, 0, kDefaultSide, kDefaultSide)) {}

ZoomLoupe::ZoomLoupe(const QRectF& frame) : View(frame) {
    _mirrorImageView = new platform::ImageView(bounds());
    _mirrorMaskView = new platform::ImageView(bounds());
    addSubview(_mirrorImageView);
    addSubview(_mirrorMaskView);
    circleView_ = new CircleOverlayView(bounds(), kBrushSize, scale_);
    addSubview(circleView_);
    // The mirrors are usually larger than the window and would spill over its edges without
    // clipping.
    setClipsToBounds(true);
}

QRectF ZoomLoupe::mirrorFrame(const QSizeF& unzoomedSize, double zoom) const {
    // The point already includes the zoom but the size does not, so only the size is multiplied by
    // it. With side 100, scale 1.5 and point (40, 20), the origin is (-10, 20), and the point
    // lands at -10 + 60 = 50 and 20 + 30 = 50.
    const double s = scale_;
    const QSizeF side = frame().size();
    return QRectF(side.width() / 2 - s * touchPoint_.x(), side.height() / 2 - s * touchPoint_.y(),
                  s * zoom * unzoomedSize.width(), s * zoom * unzoomedSize.height());
}

void ZoomLoupe::setTouchPoint(const QPointF& point) {
    touchPoint_ = point;
    QSMaskView* canvas = viewToMagnify_;
    if (!canvas) return;
    const double zoom = canvas->zoomScale();
    _mirrorMaskView->setFrame(mirrorFrame(canvas->maskView()->frame().size(), zoom));
    _mirrorMaskView->setImage(canvas->maskView()->image());
    _mirrorImageView->setFrame(mirrorFrame(canvas->imageView()->frame().size(), zoom));
    _mirrorImageView->setImage(canvas->imageView()->image());
    if (follow_) setCenter(point + touchPointOffset_ + canvas->frame().topLeft());
}
