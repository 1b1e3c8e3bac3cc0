/*
 * Paints one solid triangle across the rectangle given to draw, its direction and color fixed at
 * construction, over a transparent background.
 */
#include "ui/QSTriangle.h"

#include <QPainter>
#include <QPolygonF>

QSTriangle::QSTriangle(const QRectF& frame, bool pointingUp, const QColor& color)
    : platform::View(frame), _bDirection(pointingUp), _pColor(color) {
    setBackgroundColor(Qt::transparent);
    setNeedsDisplay();
}

QSTriangle* QSTriangle::triangleWithFrame(const QRectF& frame, bool pointingUp, const QColor& color) {
    return new QSTriangle(frame, pointingUp, color);
}

void QSTriangle::draw(QPainter* painter, const QRectF& r) {
    QPolygonF corners;
    if (_bDirection) {
        // Y grows downward, so the tip takes top(): a 20 by 10 rect at the origin gives (0,10),
        // (20,10), (10,0).
        corners << QPointF(r.left(), r.bottom()) << QPointF(r.right(), r.bottom()) << QPointF(r.center().x(), r.top());
    } else {
        corners << QPointF(r.left(), r.top()) << QPointF(r.right(), r.top()) << QPointF(r.center().x(), r.bottom());
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_pColor);
    painter->drawPolygon(corners);
    painter->restore();
}
