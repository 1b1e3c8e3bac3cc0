#include "editor/QSMaskStrokeCanvas.h"

#include <cmath>

#include "editor/QSMaskMerge.h"

QSMaskStrokeCanvas::QSMaskStrokeCanvas(int width, int height)
    : width_(width),
      height_(height),
      coverage_(static_cast<size_t>(width) * height, 0),
      image_(coverage_.data(), width, height, width, QImage::Format_Alpha8) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    setLineWidth(1);
}

QSMaskStrokeCanvas::~QSMaskStrokeCanvas() {
    painter_->end();
}

void QSMaskStrokeCanvas::setLineWidth(double width) {
    lineWidth_ = width;
    painter_->setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QRect QSMaskStrokeCanvas::segmentArea(const QPointF& from, const QPointF& to) const {
    const double reach = lineWidth_ / 2 + 2;
    const int left = static_cast<int>(std::floor(std::min(from.x(), to.x()) - reach));
    const int top = static_cast<int>(std::floor(std::min(from.y(), to.y()) - reach));
    const int right = static_cast<int>(std::ceil(std::max(from.x(), to.x()) + reach));
    const int bottom = static_cast<int>(std::ceil(std::max(from.y(), to.y()) + reach));
    return QRect(QPoint(left, top), QPoint(right, bottom)) & QRect(0, 0, width_, height_);
}

QRect QSMaskStrokeCanvas::drawSegment(const QPointF& from, const QPointF& to) {
    const QPointF centre(0.5, 0.5);
    painter_->drawLine(from + centre, to + centre);
    const QRect area = segmentArea(from + centre, to + centre);
    dirty_ |= area;
    return area;
}

void QSMaskStrokeCanvas::mergeInto(uint8_t* buffer, bool painting) {
    if (dirty_.isEmpty()) return;
    QSMaskMerge::mergeCanvas(coverage_.data(), buffer, width_, dirty_, painting);
    dirty_ = QRect();
}
