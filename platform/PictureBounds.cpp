/*
 * Judges a picture by its header's size alone; an unreadable header gives an invalid size, which
 * accepts() refuses.
 */
#include "platform/PictureBounds.h"

#include <algorithm>

#include "platform/JpegCodec.h"

namespace platform {

bool PictureBounds::accepts(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) return false;
    // 64 bits, because 65500 x 65500 overflows an int.
    const qint64 shortSide = std::min(size.width(), size.height());
    const qint64 longSide = std::max(size.width(), size.height());
    return shortSide * longSide <= kMaxPixels && longSide <= shortSide * kMaxAspectRatio;
}

bool PictureBounds::acceptsJpeg(const QByteArray& bytes) { return accepts(JpegCodec::readSize(bytes)); }

}  // namespace platform
