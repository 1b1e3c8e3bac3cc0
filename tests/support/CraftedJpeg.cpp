/*
 * Makes JPEG bytes for tests by encoding a single-colour picture, and can then overwrite the
 * height and width in its header while the encoded 16 by 16 picture data stays as it was.
 */
#include "tests/support/CraftedJpeg.h"

#include <QImage>

#include "platform/JpegCodec.h"

namespace testing_support {

QByteArray jpegClaiming(QSize claimed) {
    QByteArray bytes = realJpeg(QSize(16, 16));
    // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) return {};
    // Both sizes are stored high byte first: a height of 300 becomes 1 and 44. Only the low 16
    // bits fit.
    bytes[frame + 5] = char(claimed.height() >> 8);
    bytes[frame + 6] = char(claimed.height() & 0xFF);
    bytes[frame + 7] = char(claimed.width() >> 8);
    bytes[frame + 8] = char(claimed.width() & 0xFF);
    return bytes;
}

QByteArray realJpeg(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    return platform::JpegCodec::encode(picture, 0.9f);
}

}  // namespace testing_support
