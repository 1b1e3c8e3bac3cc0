#pragma once

#include <QRectF>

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
};
