#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Decodes JPEG bytes with their orientation tag applied, so that the picture stands as the
// camera that took it meant it to; a null image for bytes that are not a picture.
QImage decodeUprightJpeg(const QByteArray& bytes);

}  // namespace platform
