#include "platform/JpegCodec.h"

#include <turbojpeg.h>

#include <cmath>
#include <memory>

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
    if (!size.isValid()) return {};
    Handle handle(tjInitDecompress());
    if (!handle) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const int result = tjDecompress2(handle.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     static_cast<unsigned long>(bytes.size()), image.bits(), size.width(),
                                     static_cast<int>(image.bytesPerLine()), size.height(), TJPF_BGRX, 0);
    // A warning (such as a truncated stream) leaves part of the picture grey: treat it as corrupt.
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
