#include "engine/filter/FilterCanvas.h"

namespace engine {

QImage FilterCanvas::canvasPixels(const platform::Image& picture) {
    QImage upright = picture.uprightPixels();
    if (upright.isNull()) return {};
    QImage pixels = upright.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Always our own bytes: the input picture is never written.
    if (pixels.constBits() == upright.constBits()) pixels = pixels.copy();
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

FilterCanvas::FilterCanvas(const platform::Image& picture) : bitmap_(canvasPixels(picture)) {}

FilterCanvas::FilterCanvas(QImage bitmap) : bitmap_(std::move(bitmap)) {}

void FilterCanvas::overlay(const QImage& texture, BlendMode mode, float opacity) {
    TextureBlender::overlay(bitmap_, texture, mode, opacity);
}

platform::Image FilterCanvas::picture() const { return platform::Image(bitmap_); }

}  // namespace engine
