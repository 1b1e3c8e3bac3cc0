/*
 * Stores line segments as consecutive point pairs and strokes them together on repaint. The
 * optional vector doubles as the recording switch: fromLayout() fills it, and while it is empty
 * drawLine(), clear() and draw() do nothing.
 */
#include "guides/QSDrawView.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/Trace.h"

QSDrawView::QSDrawView(const QRectF& frame) : platform::View(frame) { setUserInteractionEnabled(false); }

QSDrawView::~QSDrawView() { MX_TRACE("~QSDrawView"); }

QSDrawView* QSDrawView::fromLayout() {
    auto* view = new QSDrawView();
    view->drawArray_.emplace();
    return view;
}

void QSDrawView::drawLine(const QPointF& from, const QPointF& to) {
    if (!drawArray_) return;
    drawArray_->push_back(from);
    drawArray_->push_back(to);
    setNeedsDisplay();
}

void QSDrawView::clear() {
    if (drawArray_) drawArray_->clear();
}

void QSDrawView::draw(QPainter* painter, const QRectF&) {
    if (!drawArray_ || drawArray_->size() < 2) return;
    QPainterPath lines;
    // Negative y is up, so a segment from (10,100) to (30,120) appears from (10,76) to (30,96).
    const QPointF up(0, -kFingertipOffset);
    // Steps by whole pairs, with moveTo() keeping separate segments unconnected.
    for (size_t i = 0; i + 1 < drawArray_->size(); i += 2) {
        lines.moveTo((*drawArray_)[i] + up);
        lines.lineTo((*drawArray_)[i + 1] + up);
    }
    QPen pen(QColor::fromRgbF(1, 0, 0, 0.6), 8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(lines);
    painter->restore();
}
