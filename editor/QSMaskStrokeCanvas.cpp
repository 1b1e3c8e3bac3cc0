#include "editor/QSMaskStrokeCanvas.h"

#include <algorithm>
#include <cmath>

#include "editor/QSMaskMerge.h"

QSMaskStrokeCanvas::QSMaskStrokeCanvas(int width, int height)
    : width_(width),
      height_(height),
      coverage_(static_cast<size_t>(width) * height, 0) {
    setLineWidth(1);
}

void QSMaskStrokeCanvas::setLineWidth(double width) {
    lineWidth_ = width;
}

QRect QSMaskStrokeCanvas::segmentArea(const QPointF& from, const QPointF& to) const {
    const double reach = lineWidth_ / 2 + 2;
    const int left = static_cast<int>(std::floor(std::min(from.x(), to.x()) - reach));
    const int top = static_cast<int>(std::floor(std::min(from.y(), to.y()) - reach));
    const int right = static_cast<int>(std::ceil(std::max(from.x(), to.x()) + reach));
    const int bottom = static_cast<int>(std::ceil(std::max(from.y(), to.y()) + reach));
    return QRect(QPoint(left, top), QPoint(right, bottom)) & QRect(0, 0, width_, height_);
}

// A round-capped antialiased line: a pixel's coverage falls from full to none over the pixel
// that straddles the edge, by the distance of its centre from the segment. Drawn here rather
// than through QPainter, whose raster engine hands every wide antialiased line to its thread
// pool (about 80 us a segment, most of it waking threads).
QRect QSMaskStrokeCanvas::drawSegment(const QPointF& from, const QPointF& to) {
    const QRect area = segmentArea(from, to);
    const float reach = static_cast<float>(lineWidth_ / 2 + 0.5);
    const float reachSquared = reach * reach;
    const float solidSquared = reach > 1 ? (reach - 1) * (reach - 1) : 0;
    const float dx = static_cast<float>(to.x() - from.x()), dy = static_cast<float>(to.y() - from.y());
    const float lengthSquared = dx * dx + dy * dy;
    const float inverseLength = lengthSquared > 0 ? 1 / lengthSquared : 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uint8_t* row = coverage_.data() + static_cast<size_t>(y) * width_;
        const float py = static_cast<float>(y - from.y());
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] == 255) continue;
            const float px = static_cast<float>(x - from.x());
            const float t = std::clamp((px * dx + py * dy) * inverseLength, 0.0f, 1.0f);
            const float ex = px - t * dx, ey = py - t * dy;
            const float distanceSquared = ex * ex + ey * ey;
            if (distanceSquared >= reachSquared) continue;
            const uint8_t value = distanceSquared <= solidSquared
                                      ? 255
                                      : static_cast<uint8_t>((reach - std::sqrt(distanceSquared)) * 255 + 0.5f);
            if (value > row[x]) row[x] = value;
        }
    }
    dirty_ |= area;
    return area;
}

void QSMaskStrokeCanvas::mergeInto(uint8_t* buffer, bool painting) {
    if (dirty_.isEmpty()) return;
    QSMaskMerge::mergeCanvas(coverage_.data(), buffer, width_, dirty_, painting);
    dirty_ = QRect();
}
