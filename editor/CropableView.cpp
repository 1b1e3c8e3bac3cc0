/*
 * Holds a picture, a crop rectangle and a cached crop, and paints the crop or else the picture.
 * setCropRect stores the rectangle and goes through refreshCropImage to cropToFrame, which paints
 * the shifted picture onto a transparent canvas of the rectangle's size. After setImage the cached
 * crop is stale until refreshCropImage runs.
 */
#include "editor/CropableView.h"

#include <QPainter>
#include <cmath>

#include "platform/Trace.h"

CropableView::CropableView(const QRectF& frame) : View(frame) {}

CropableView::~CropableView() {
    image_ = platform::Image();
    cropedImage_ = platform::Image();
}

void CropableView::setCropRect(const QRectF& rect) {
    cropRect_ = rect;
    refreshCropImage();
}

void CropableView::refreshCropImage() {
    cropedImage_ = cropToFrame(cropRect_, image_);
    setNeedsDisplay();
}

void CropableView::clearCropRect() {
    cropRect_ = QRectF();
    cropedImage_ = platform::Image();
    setNeedsDisplay();
}

QSizeF CropableView::cropPictureSize() const { return QSizeF(image_.uprightPixels().size()); }

platform::Image CropableView::cropToFrame(const QRectF& rect, const platform::Image& image) {
    MX_TRACE("%s", __func__);
    if (rect.width() == 0 && rect.height() == 0) return image;
    const QImage source = image.uprightPixels();
    const QSize size(static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
    // One side alone rounding to zero, such as 40 by 0.4, gives a null image, whereas 0 by 0 was
    // answered above.
    if (source.isNull() || size.isEmpty()) return platform::Image();
    QImage crop(size, QImage::Format_ARGB32_Premultiplied);
    crop.fill(Qt::transparent);
    QPainter painter(&crop);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A rectangle at (30, 20) draws the picture at (-30, -20), so picture pixel (30, 20) lands in
    // the crop's corner.
    painter.drawImage(QPointF(-rect.x(), -rect.y()), source);
    painter.end();
    return platform::Image(crop);
}

void CropableView::draw(QPainter* painter, const QRectF& bounds) {
    const platform::Image& shown = cropedImage_.isNull() ? image_ : cropedImage_;
    if (shown.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(bounds, shown.uprightPixels());
    painter->restore();
}
