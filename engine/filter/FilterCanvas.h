#pragma once

#include <QImage>
#include <cstdint>

#include "engine/filter/BlendMode.h"
#include "engine/filter/RowParallel.h"
#include "platform/Image.h"

namespace engine {

// The bitmap a processor filter works on: the input drawn into a fresh premultiplied BGRA
// image of its own size. Filters edit bytes 0..2 of each pixel and leave alpha alone.
class FilterCanvas {
public:
    explicit FilterCanvas(const platform::Image& picture);
    explicit FilterCanvas(QImage bitmap);

    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    int bytesPerRow() const { return static_cast<int>(bitmap_.bytesPerLine()); }
    uint8_t* bytes() { return bitmap_.bits(); }
    QImage& bitmap() { return bitmap_; }

    // fn(uint8_t* pixel) with pixel[0] blue, [1] green, [2] red.
    template <typename PixelFn>
    void forEachPixel(PixelFn fn) {
        forEachPixelAt([&](uint8_t* pixel, int, int) { fn(pixel); });
    }

    // fn(uint8_t* pixel, int x, int y).
    template <typename PixelFn>
    void forEachPixelAt(PixelFn fn) {
        if (bitmap_.isNull()) return;
        const int columns = width();
        uint8_t* const first = bitmap_.bits();
        const qsizetype stride = bitmap_.bytesPerLine();
        RowParallel::forRows(height(), columns, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                uint8_t* pixel = first + y * stride;
                for (int x = 0; x < columns; ++x, pixel += 4) fn(pixel, x, y);
            }
        });
    }

    void overlay(const QImage& texture, BlendMode mode, float opacity);
    platform::Image picture() const;

    static QImage canvasPixels(const platform::Image& picture);

private:
    QImage bitmap_;
};

}  // namespace engine
