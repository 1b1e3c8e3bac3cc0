#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform {

// JPEG encoding and plain decoding on TurboJPEG. Thread-safe: each call has its own handle.
class JpegCodec {
public:
    // quality 0..1 as the platform's picture encoder takes it; empty on failure.
    static QByteArray encode(const QImage& image, float quality);
    // Full-size decode into Format_RGB32; a null image for a corrupt or truncated stream, or for
    // a size PictureBounds refuses.
    static QImage decode(const QByteArray& bytes);
    // The size in the stream's header, or an invalid size.
    static QSize readSize(const QByteArray& bytes);
};

}  // namespace platform
