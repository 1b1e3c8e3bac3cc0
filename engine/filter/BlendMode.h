#pragma once

#include <QImage>

namespace engine {

// The separable blend modes of the W3C compositing definitions.
enum class BlendMode { Normal, Multiply, Screen, Overlay, Darken, ColorBurn, SoftLight, HardLight };

// Draws a picture stretched over a whole canvas (bilinear) with a blend mode and an opacity;
// the canvas keeps its alpha bytes.
class TextureBlender {
public:
    // backdrop and source in 0..1.
    static float blend(BlendMode mode, float backdrop, float source);
    // canvas: ARGB32_Premultiplied. A null texture leaves the canvas unchanged.
    static void overlay(QImage& canvas, const QImage& texture, BlendMode mode, float opacity);
    // The texture resampled to size, unpremultiplied (ARGB32).
    static QImage stretched(const QImage& texture, QSize size);
};

}  // namespace engine
