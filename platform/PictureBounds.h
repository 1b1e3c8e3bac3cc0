#pragma once

#include <QByteArray>
#include <QSize>

namespace platform {

// The pictures this program takes in: what a camera gives, checked on the header before any
// pixel buffer is sized from it. A header may claim 65500 x 65500, or 1 x 65500, in a few
// hundred bytes; every buffer sized from such a claim must be refused first.
class PictureBounds {
public:
    // The decoder's cap, far beyond any camera picture.
    static constexpr qint64 kMaxPixels = 128ll * 1024 * 1024;
    // Long side over short side; the widest panorama a phone makes stays inside.
    static constexpr int kMaxAspectRatio = 10;

    static bool accepts(QSize size);
    // A JPEG whose header reads and whose size is accepted.
    static bool acceptsJpeg(const QByteArray& bytes);
};

}  // namespace platform
