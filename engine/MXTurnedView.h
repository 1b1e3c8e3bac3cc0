#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <functional>

// Part of a 32-bit picture as seen through quarter turns and mirrors, without moving a pixel:
// pixel (X, Y) of the turned part lies at origin + X * stepX + Y * stepY of the source's bytes.
// Lets a pass over the turned picture (a copy, a lookup) read the source straight away.
class MXTurnedView {
public:
    // `area` must lie inside `source`; `turn` is an exact quarter-turn-and-mirror matrix.
    MXTurnedView(const QImage& source, const QRect& area, const QTransform& turn);

    QSize size() const { return size_; }
    const uint8_t* pixel(int x, int y) const { return origin_ + x * stepX_ + y * stepY_; }

    // Runs over the turned picture in tiles small enough for the cache (a turn reads the source
    // across its rows), tile rows spread over OpenCV's threads: run(y, firstX, endX).
    void forEachRun(const std::function<void(int y, int firstX, int endX)>& run) const;
    // The turned part as a new picture of the source's format; null when it cannot be made.
    QImage copy(QImage::Format format) const;

private:
    const uint8_t* origin_ = nullptr;
    long stepX_ = 4;
    long stepY_ = 0;
    QSize size_;
};
