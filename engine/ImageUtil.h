#pragma once

#include <QPainter>
#include <QRectF>

#include <functional>

#include "platform/Image.h"

// Class operations on pictures. Results are 32-bit premultiplied pictures at scale 1; a null
// picture or an empty rectangle gives a null picture.
class ImageUtil {
public:
    ImageUtil() = delete;

    // A picture of the rectangle's size with the image drawn into the rectangle (its origin
    // included, so an offset rectangle leaves the uncovered part transparent).
    static platform::Image resizeImage(const platform::Image& image, const QRectF& rect);
    // The part of the image under the rectangle; transparent where the rectangle leaves it.
    static platform::Image cropToFrame(const QRectF& rect, const platform::Image& image);

private:
    static QImage makeCanvas(const QSizeF& size);
    // A transparent canvas of the size with `draw` run on it; null when either is empty.
    static platform::Image drawInto(const QSizeF& size, const platform::Image& image, QPainter::RenderHints hints,
                                    const std::function<void(QPainter&, const QImage&)>& draw);
};
