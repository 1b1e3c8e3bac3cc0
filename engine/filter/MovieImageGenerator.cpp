/*
 * Copies pictures into pixel buffers and back as premultiplied four-byte pixels. On the way in, a
 * picture is first made upright and premultiplied; it is then either copied row by row from the
 * top left corner or, when a target size is asked for, drawn scaled onto the buffer's own memory.
 * The way back fills a new picture that shares nothing with the buffer.
 */
#include "engine/filter/MovieImageGenerator.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/AppPaths.h"
#include "platform/Trace.h"

namespace engine {
namespace {

QImage premultiplied(const platform::Image& picture) {
    return picture.uprightPixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A QImage over the buffer's own bytes (no copy).
QImage wrap(PixelBuffer& buffer) {
    // The buffer must outlive the returned image; painting on the image writes straight into the
    // buffer.
    return QImage(buffer.baseAddress(), buffer.width(), buffer.height(), buffer.bytesPerRow(),
                  QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

std::unique_ptr<PixelBuffer> MovieImageGenerator::pixelBufferFromCGImage(const platform::Image& picture) {
    const QImage pixels = picture.uprightPixels();
    // The size is taken from the upright pixels, the same form that gets loaded, so nothing is cut
    // off.
    auto buffer = createCVPixelBufferWithSize(pixels.size());
    loadImageToPixelBuffer(picture, *buffer);
    return buffer;
}

std::unique_ptr<PixelBuffer> MovieImageGenerator::pixelBufferFromCGImage(const platform::Image& picture, QSize size) {
    auto buffer = createCVPixelBufferWithSize(size);
    const QImage pixels = premultiplied(picture);
    // Leaves the new buffer zeroed, and keeps a zero size out of the divisions below.
    if (pixels.isNull() || size.isEmpty()) return buffer;
    // Source pixels per target pixel. The smaller ratio gives the largest crop of the target's
    // shape that fits: 400 x 300 into 100 x 100 takes min(4, 3) = 3, a 300 x 300 area starting at
    // x = 50.
    const double scale = std::min(static_cast<double>(pixels.width()) / size.width(),
                                  static_cast<double>(pixels.height()) / size.height());
    const QRectF source((pixels.width() - size.width() * scale) / 2, (pixels.height() - size.height() * scale) / 2,
                        size.width() * scale, size.height() * scale);
    QImage target = wrap(*buffer);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, size.width(), size.height()), pixels, source);
    return buffer;
}

std::unique_ptr<PixelBuffer> MovieImageGenerator::createCVPixelBufferWithSize(QSize size) {
    return std::make_unique<PixelBuffer>(size.width(), size.height());
}

void MovieImageGenerator::loadImageToPixelBuffer(const platform::Image& picture, PixelBuffer& buffer) {
    const QImage pixels = premultiplied(picture);
    // With equal sizes the copy below overwrites every byte, so clearing is not needed.
    if (pixels.size() != buffer.size()) buffer.clear();
    const int rows = std::min(pixels.height(), buffer.height());
    const size_t rowBytes = static_cast<size_t>(std::min(pixels.width(), buffer.width())) * 4;
    for (int y = 0; y < rows; ++y) std::memcpy(buffer.row(y), pixels.constScanLine(y), rowBytes);
}

bool MovieImageGenerator::loadTextureToPixelBuffer(const QString& fileName, PixelBuffer& buffer) {
    const QImage texture(platform::AppPaths::resource(fileName));
    // A picture that fails to load leaves the buffer's contents as they were.
    if (texture.isNull()) {
        MX_TRACE("missing picture %s", qPrintable(fileName));
        return false;
    }
    loadImageToPixelBuffer(platform::Image(texture), buffer);
    return true;
}

platform::Image MovieImageGenerator::imageFromPixelBuffer(const PixelBuffer& buffer) {
    QImage pixels(buffer.width(), buffer.height(), QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull()) return platform::Image();
    for (int y = 0; y < buffer.height(); ++y)
        std::memcpy(pixels.scanLine(y), buffer.row(y), static_cast<size_t>(buffer.width()) * 4);
    return platform::Image(pixels);
}

}  // namespace engine
