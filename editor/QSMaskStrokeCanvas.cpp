#include "editor/QSMaskStrokeCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {

struct Span {
    float left = 1, right = 0;  // empty while left > right
    bool empty() const { return left > right; }
    void unite(const Span& other) {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left);
        right = std::max(right, other.right);
    }
};

// The values of u with lo <= a * u + b <= hi (everything or nothing when a is 0).
Span linearSpan(float a, float b, float lo, float hi) {
    constexpr float kFar = 1e9f;
    if (a == 0) return (b >= lo && b <= hi) ? Span{-kFar, kFar} : Span{};
    const float u1 = (lo - b) / a, u2 = (hi - b) / a;
    return Span{std::min(u1, u2), std::max(u1, u2)};
}

Span intersect(const Span& a, const Span& b) {
    return Span{std::max(a.left, b.left), std::min(a.right, b.right)};
}

// Where row `dy` (relative to the segment's start) crosses the segment's capsule of `radius`,
// as x relative to the start; the capsule is convex, so its three parts give one span.
Span capsuleRow(float dy, float sx, float sy, float radius) {
    Span row;
    const auto disc = [&](float cx, float cy) {
        const float h = dy - cy;
        if (h * h >= radius * radius) return Span{};
        const float half = std::sqrt(radius * radius - h * h);
        return Span{cx - half, cx + half};
    };
    row.unite(disc(0, 0));
    row.unite(disc(sx, sy));
    const float length = std::sqrt(sx * sx + sy * sy);
    if (length > 0) {
        const Span along = linearSpan(sx, dy * sy, 0, length * length);
        const Span across = linearSpan(sy, -dy * sx, -radius * length, radius * length);
        row.unite(intersect(along, across));
    }
    return row;
}

}  // namespace

// A round-capped antialiased line: a pixel's coverage falls from full to none over the pixel
// that straddles the edge, by the distance of its centre from the segment. Drawn here rather
// than through QPainter, whose raster engine hands every wide antialiased line to its thread
// pool (about 80 us a segment, most of it waking threads). Each row fills its solid core at
// once and measures only the pixels of the fringe.
QRect QSMaskStrokeCanvas::drawSegment(const QPointF& from, const QPointF& to) {
    const QRect area = segmentArea(from, to);
    const float reach = static_cast<float>(lineWidth_ / 2 + 0.5);
    const float solid = reach - 1;
    const float reachSquared = reach * reach;
    const float solidSquared = solid > 0 ? solid * solid : 0;
    const float dx = static_cast<float>(to.x() - from.x()), dy = static_cast<float>(to.y() - from.y());
    const float lengthSquared = dx * dx + dy * dy;
    const float inverseLength = lengthSquared > 0 ? 1 / lengthSquared : 0;
    const float originX = static_cast<float>(from.x());
    const auto measure = [&](uint8_t* row, int x, float py) {
        if (row[x] == 255) return;
        const float px = static_cast<float>(x) - originX;
        const float t = std::clamp((px * dx + py * dy) * inverseLength, 0.0f, 1.0f);
        const float ex = px - t * dx, ey = py - t * dy;
        const float distanceSquared = ex * ex + ey * ey;
        if (distanceSquared >= reachSquared) return;
        const uint8_t value = distanceSquared <= solidSquared
                                  ? 255
                                  : static_cast<uint8_t>((reach - std::sqrt(distanceSquared)) * 255 + 0.5f);
        if (value > row[x]) row[x] = value;
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uint8_t* row = coverage_.data() + static_cast<size_t>(y) * width_;
        const float py = static_cast<float>(y - from.y());
        const Span outer = capsuleRow(py, dx, dy, reach);
        if (outer.empty()) continue;
        const int first = std::max(area.left(), static_cast<int>(std::floor(originX + outer.left)) - 1);
        const int last = std::min(area.right(), static_cast<int>(std::ceil(originX + outer.right)) + 1);
        int coreFirst = last + 1, coreLast = last;
        const Span inner = solid > 0 ? capsuleRow(py, dx, dy, solid) : Span{};
        if (!inner.empty()) {
            // A hair inside the core's edge, so that pixels on it are measured like the fringe.
            coreFirst = std::max(first, static_cast<int>(std::ceil(originX + inner.left + 1e-3f)));
            coreLast = std::min(last, static_cast<int>(std::floor(originX + inner.right - 1e-3f)));
        }
        if (coreFirst > coreLast) {
            for (int x = first; x <= last; ++x) measure(row, x, py);
            continue;
        }
        for (int x = first; x < coreFirst; ++x) measure(row, x, py);
        std::memset(row + coreFirst, 255, static_cast<size_t>(coreLast - coreFirst + 1));
        for (int x = coreLast + 1; x <= last; ++x) measure(row, x, py);
    }
    dirty_ |= area;
    return area;
}

void QSMaskStrokeCanvas::mergeInto(uint8_t* buffer, bool painting) {
    if (dirty_.isEmpty()) return;
    QSMaskMerge::mergeCanvas(coverage_.data(), buffer, width_, dirty_, painting);
    dirty_ = QRect();
}
