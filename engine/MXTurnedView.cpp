/*
 * Presents an area of a 32-bit image as if it were already turned or mirrored, without moving
 * pixels. The constructor reduces the turn to a start address and two byte steps; copy() uses them
 * to write a real image, going through forEachRun() when pixels are not contiguous along a row.
 */
#include "engine/MXTurnedView.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstring>

#include "engine/MXEditHistroyElement.h"

MXTurnedView::MXTurnedView(const QImage& source, const QRect& area, const QTransform& turn) {
    const bool swap = MXEditHistroyElement::swapsSides(turn);
    const int w = area.width(), h = area.height();
    size_ = swap ? QSize(h, w) : QSize(w, h);
    // The turned picture's X runs along the source's x (or y, when the sides swap), counted from
    // the far end when the matrix entry is negative; Y likewise along the other axis.
    const bool mirrorFirst = swap ? turn.m21() < 0 : turn.m11() < 0;
    const bool mirrorSecond = swap ? turn.m12() < 0 : turn.m22() < 0;
    const long stride = static_cast<long>(source.bytesPerLine());
    const long alongX = swap ? stride : 4, alongY = swap ? 4 : stride;
    const int lengthX = swap ? h : w, lengthY = swap ? w : h;
    stepX_ = mirrorFirst ? -alongX : alongX;
    stepY_ = mirrorSecond ? -alongY : alongY;
    // The start moves to the far end of each mirrored axis. For a right turn of a 4 x 3 area it is
    // the bottom left pixel: X then climbs the source rows and Y runs along them. The pointer
    // refers to the source's own buffer.
    origin_ = source.constBits() + area.top() * stride + long(area.left()) * 4 + (mirrorFirst ? (lengthX - 1) * alongX : 0) +
              (mirrorSecond ? (lengthY - 1) * alongY : 0);
}

// Calls run from several threads at once, once per 64-column piece of a row. No two calls cover
// the same pixels, so a callback may write its own piece without locking.
void MXTurnedView::forEachRun(const std::function<void(int y, int firstX, int endX)>& run) const {
    constexpr int kTile = 64;
    const int tileRows = (size_.height() + kTile - 1) / kTile;
    cv::parallel_for_(cv::Range(0, tileRows), [&](const cv::Range& band) {
        for (int tileRow = band.start; tileRow < band.end; ++tileRow) {
            const int yEnd = std::min(size_.height(), (tileRow + 1) * kTile);
            for (int x0 = 0; x0 < size_.width(); x0 += kTile) {
                const int xEnd = std::min(size_.width(), x0 + kTile);
                for (int y = tileRow * kTile; y < yEnd; ++y) run(y, x0, xEnd);
            }
        }
    });
}

QImage MXTurnedView::copy(QImage::Format format) const {
    QImage target(size_, format);
    if (target.isNull()) return {};
    // Fetched once before the parallel part, because bits() may detach the image.
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // A top-to-bottom mirror also takes this path, as only the order of rows changes. Four bytes
    // are copied per pixel, so the format must be a 32-bit one.
    if (stepX_ == 4) {
        // Not turned, not mirrored across: whole rows at a time.
        for (int y = 0; y < size_.height(); ++y) std::memcpy(bits + y * stride, pixel(0, y), size_t(size_.width()) * 4);
        return target;
    }
    forEachRun([&](int y, int firstX, int endX) {
        auto* out = reinterpret_cast<uint32_t*>(bits + y * stride);
        for (int x = firstX; x < endX; ++x) std::memcpy(out + x, pixel(x, y), 4);
    });
    return target;
}
