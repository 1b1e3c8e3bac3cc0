/*
 * Draws a fixed brush ring in the middle of a transparent view that takes no touches.
 */
#include "editor/CircleOverlayView.h"

#include <QPainter>

CircleOverlayView::CircleOverlayView(const QRectF& frame, float brushSize, float zoomScale)
    : View(frame), _fBrushSize(brushSize), _fZoomScale(zoomScale) {
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void CircleOverlayView::draw(QPainter* painter, const QRectF& bounds) {
    const QPointF centre(bounds.width() / 2, bounds.height() / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor::fromRgbF(0.976f, 0.675f, 0.016f, 1.0f), kRingWidth));
    painter->drawEllipse(centre, radius(), radius());
    // A faint dark ring just outside keeps the circle visible on light photos.
    painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.4f), kRingWidth));
    // One unit further out, the two strokes meet edge to edge: for a radius of 40 the coloured one
    // covers 39.5 to 40.5 and the dark one 40.5 to 41.5.
    painter->drawEllipse(centre, radius() + 1, radius() + 1);
    painter->restore();
}
