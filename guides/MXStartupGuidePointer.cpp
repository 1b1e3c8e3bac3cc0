/*
 * Draws a solid triangle that fills the bounds it is given, with its tip at the middle of the top
 * or bottom edge. Direction and colour are fixed at construction.
 */
#include "guides/MXStartupGuidePointer.h"

#include <QPainter>
#include <QPolygonF>

MXStartupGuidePointer::MXStartupGuidePointer(const QRectF& frame, bool pointsUp, const QColor& color)
    : platform::View(frame), pointsUp_(pointsUp), color_(color) {
    // The pointer is decoration, so it takes no part in touch handling.
    setUserInteractionEnabled(false);
}

void MXStartupGuidePointer::draw(QPainter* painter, const QRectF& bounds) {
    QPolygonF triangle;
    if (pointsUp_) {
        triangle << QPointF(bounds.left(), bounds.bottom()) << QPointF(bounds.right(), bounds.bottom())
                 << QPointF(bounds.center().x(), bounds.top());
    } else {
        triangle << QPointF(bounds.left(), bounds.top()) << QPointF(bounds.right(), bounds.top())
                 << QPointF(bounds.center().x(), bounds.bottom());
    }
    // Save and restore keep the pen, brush and antialiasing set here from leaking into later
    // drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    painter->drawPolygon(triangle);
    painter->restore();
}
