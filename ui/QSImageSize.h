#pragma once

#include <QSizeF>

#include "platform/Image.h"

// Control images are drawn at a fraction of the size they were made at.
namespace QSImageSize {

// The size an image was made at, in its own units (what the fractions apply to).
inline QSizeF sourceSize(const platform::Image& image) { return image.size(); }
inline QSizeF scaled(const platform::Image& image, double scale) { return sourceSize(image) * scale; }

}  // namespace QSImageSize
