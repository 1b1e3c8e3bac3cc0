/*
 * Centres a fixed 288 by 384 crop rectangle in the view's bounds and builds a path that covers
 * everything around it.
 */
#include "capture/MXImageOverayView.h"

#include <cmath>

MXImageOverayView::MXImageOverayView(const QRectF& frame) : platform::View(frame) { initialize(); }

void MXImageOverayView::awakeFromLayout() {
    platform::View::awakeFromLayout();
    initialize();
}

void MXImageOverayView::initialize() {
    _cropSize = QSizeF(kCropWidth, kCropHeight);
    const QSizeF size = bounds().size();
    // Floored to whole points: bounds of 375 by 667 give 43.5 and 141.5, so the origin is (43,
    // 141).
    _cropFrame = QRectF(std::floor(size.width() / 2 - kCropWidth / 2), std::floor(size.height() / 2 - kCropHeight / 2),
                        kCropWidth, kCropHeight);
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
    // Made again from a layout file: the one content view follows the new size.
    if (!_contentView) {
        _contentView = new platform::View;
        addSubview(_contentView);
    }
    _contentView->setFrame(QRectF(QPointF(0, 0), size));
}

QPainterPath MXImageOverayView::getLayerWithHole() const {
    QPainterPath path;
    // Points in the crop rectangle lie in both rectangles, an even count, so they stay unfilled.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(bounds());
    path.addRect(_cropFrame);
    return path;
}
