#pragma once

#include <QColor>
#include <QImage>

#include "platform/Image.h"

namespace testing_support {

// A plain image of a size (in pixels, scale 1) and colour.
inline platform::Image solidImage(int width, int height, const QColor& color = Qt::red) {
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(color);
    return platform::Image(pixels, 1.0);
}

inline double scaleOf(const QTransform& transform) { return transform.m11(); }

}  // namespace testing_support
