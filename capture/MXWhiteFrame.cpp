#include "capture/MXWhiteFrame.h"

#include <QPainter>

MXWhiteFrame::MXWhiteFrame(const QRectF& frame) : platform::View(frame) {
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void MXWhiteFrame::draw(QPainter* painter, const QRectF& bounds) {
    // Stroked on the edge itself: the outer half of the line is cut away.
    painter->save();
    painter->setClipRect(bounds);
    painter->setPen(QPen(Qt::white, kLineWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0, 0, bounds.width(), bounds.height()));
    painter->restore();
}
