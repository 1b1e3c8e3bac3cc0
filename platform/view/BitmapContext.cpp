/*
 * Wraps the caller's pixels in a QImage and draws on them through one painter, begun when first
 * asked for and ended by finish(). Asking again after that begins a new painter with fresh
 * settings over the same pixels.
 */
#include "platform/view/BitmapContext.h"

#include "platform/Trace.h"

namespace platform {

BitmapContext::BitmapContext(uchar* pixels, int width, int height, int bytesPerRow, QImage::Format format) {
    const int depthBytes = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    // Rows may be padded but not cut short: 10 pixels of RGBA8888 need at least 40 bytes. A
    // refused buffer leaves image_ null.
    if (!pixels || width <= 0 || height <= 0 || bytesPerRow < width * depthBytes) {
        MX_TRACE_FAILED();
        return;
    }
    image_ = QImage(pixels, width, height, bytesPerRow, format);
}

BitmapContext::~BitmapContext() { finish(); }

QPainter* BitmapContext::painter() {
    if (image_.isNull()) return nullptr;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    return painter_.get();
}

void BitmapContext::finish() {
    if (painter_) painter_->end();
    painter_.reset();
}

Image BitmapContext::makeImage(double scale) const { return Image(image_.copy(), scale); }

}  // namespace platform
