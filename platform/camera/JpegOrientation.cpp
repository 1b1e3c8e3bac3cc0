/*
 * Decodes JPEG bytes through QImageReader, whose auto-transform turns the picture by its
 * orientation tag during read().
 */
#include "platform/camera/JpegOrientation.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

QImage decodeUprightJpeg(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace platform
