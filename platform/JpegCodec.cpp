#include "platform/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/PictureBounds.h"

namespace platform {
namespace {

struct HandleCloser {
    void operator()(void* handle) const {
        if (handle) tjDestroy(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

int qualityPercent(float quality) {
    const float clamped = std::clamp(quality, 0.0f, 1.0f);
    return std::max(1, static_cast<int>(std::lround(clamped * 100.0f)));
}

}  // namespace

QByteArray JpegCodec::encode(const QImage& image, float quality) {
    if (image.isNull()) return {};
    const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    Handle handle(tjInitCompress());
    if (!handle) return {};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Format_RGB32 lies in memory as B, G, R, X on little-endian machines.
    const int result = tjCompress2(handle.get(), source.constBits(), source.width(),
                                   static_cast<int>(source.bytesPerLine()), source.height(), TJPF_BGRX,
                                   &output, &outputSize, TJSAMP_420, qualityPercent(quality), TJFLAG_FASTDCT);
    QByteArray bytes;
    if (result == 0 && output) bytes = QByteArray(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
    tjFree(output);
    return bytes;
}

QImage JpegCodec::decode(const QByteArray& bytes) {
    const QSize size = readSize(bytes);
    // A header may claim any size up to 65500 x 65500: nothing is reserved for what no camera gives.
    if (!PictureBounds::accepts(size)) return {};
    Handle handle(tjInitDecompress());
    if (!handle) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    // BGRA rather than BGRX: only the alpha form promises the fourth byte is 0xFF, which
    // Format_RGB32 requires. A warning (such as a truncated stream) leaves part of the
    // picture grey: treat it as corrupt.
    const int result = tjDecompress2(handle.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     static_cast<unsigned long>(bytes.size()), image.bits(), size.width(),
                                     static_cast<int>(image.bytesPerLine()), size.height(), TJPF_BGRA, 0);
    if (result != 0) return {};
    return image;
}

QSize JpegCodec::readSize(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    Handle handle(tjInitDecompress());
    if (!handle) return {};
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colorspace) != 0) {
        return {};
    }
    if (width <= 0 || height <= 0) return {};
    return QSize(width, height);
}

}  // namespace platform
