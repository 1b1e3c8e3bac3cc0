/*
 * Turns a picture's upright pixels into a bitmap the canvas owns, lets a texture be blended into
 * it, and wraps the result as a picture again. A null input gives a null canvas, which
 * forEachPixelAt skips.
 */
#include "engine/filter/FilterCanvas.h"

#include <cstring>

namespace engine {

QImage FilterCanvas::canvasPixels(const platform::Image& picture) {
    QImage upright = picture.uprightPixels();
    if (upright.isNull()) return {};
    if (upright.format() != QImage::Format_ARGB32_Premultiplied) {
        QImage pixels = upright.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(1.0);
        return pixels;
    }
    // Our own bytes, copied in bands: the input picture is never written.
    QImage pixels(upright.size(), QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull()) return pixels;
    const size_t rowBytes = static_cast<size_t>(upright.width()) * 4;
    const uchar* const from = upright.constBits();
    // bits() detaches a shared QImage, so it is called once here, before the bands start, and they
    // work on plain pointers.
    uchar* const to = pixels.bits();
    const qsizetype fromStride = upright.bytesPerLine();
    const qsizetype toStride = pixels.bytesPerLine();
    RowParallel::forRows(upright.height(), upright.width(), [&](int firstRow, int endRow) {
        // Rows are copied one by one because the two strides may differ; rowBytes leaves out any
        // padding.
        for (int y = firstRow; y < endRow; ++y) std::memcpy(to + y * toStride, from + y * fromStride, rowBytes);
    });
    return pixels;
}

FilterCanvas::FilterCanvas(const platform::Image& picture) : bitmap_(canvasPixels(picture)) {}

FilterCanvas::FilterCanvas(QImage bitmap) : bitmap_(std::move(bitmap)) {}

void FilterCanvas::overlay(const QImage& texture, BlendMode mode, float opacity) {
    TextureBlender::overlay(bitmap_, texture, mode, opacity);
}

platform::Image FilterCanvas::picture() const { return platform::Image(bitmap_); }

}  // namespace engine
