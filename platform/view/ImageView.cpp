/*
 * Draws an image into the view's bounds at the place and size the content mode gives. The upright
 * pixels are prepared when the image is set, and the target rectangle is worked out afresh for
 * each draw, so a resized view needs no extra bookkeeping. imageRect() and draw() share the same
 * placement code and therefore agree.
 */
#include "platform/view/ImageView.h"

#include <QPainter>

namespace platform {

ImageView::ImageView(const QRectF& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const Image& image) : View(QRectF(QPointF(0, 0), image.size())) {
    setUserInteractionEnabled(false);
    setImage(image);
}

void ImageView::setImage(const Image& image) {
    image_ = image;
    upright_ = image.uprightPixels();
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

// The offered size is ignored: the answer is the image's own size in points, or an invalid QSizeF
// for a null image.
QSizeF ImageView::sizeThatFits(const QSizeF&) const { return image_.isNull() ? QSizeF() : image_.size(); }

QRectF ImageView::imageRect() const { return placed(image_.size(), bounds(), contentMode_); }

QRectF ImageView::placed(const QSizeF& picture, const QRectF& bounds, ContentMode mode) {
    // Leaves early so that scaling never works from a zero width or height.
    if (picture.isEmpty()) return QRectF();
    QSizeF size = picture;
    switch (mode) {
        case ContentMode::ScaleToFill: return bounds;
        // A 200 x 100 picture in 100 x 100 bounds becomes 100 x 50 with y = 25 here; AspectFill
        // keeps it 200 x 100 with x = -50.
        case ContentMode::AspectFit: size = picture.scaled(bounds.size(), Qt::KeepAspectRatio); break;
        case ContentMode::AspectFill: size = picture.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding); break;
        default: break;
    }
    double x = bounds.left() + (bounds.width() - size.width()) / 2;
    double y = bounds.top() + (bounds.height() - size.height()) / 2;
    // Starts from the centred position and moves only the axes the mode names, so Top stays
    // centred horizontally.
    switch (mode) {
        case ContentMode::Top: y = bounds.top(); break;
        case ContentMode::Bottom: y = bounds.bottom() - size.height(); break;
        case ContentMode::Left: x = bounds.left(); break;
        case ContentMode::Right: x = bounds.right() - size.width(); break;
        case ContentMode::TopLeft: x = bounds.left(); y = bounds.top(); break;
        case ContentMode::TopRight: x = bounds.right() - size.width(); y = bounds.top(); break;
        case ContentMode::BottomLeft: x = bounds.left(); y = bounds.bottom() - size.height(); break;
        case ContentMode::BottomRight: x = bounds.right() - size.width(); y = bounds.bottom() - size.height(); break;
        default: break;
    }
    return QRectF(QPointF(x, y), size);
}

void ImageView::draw(QPainter* painter, const QRectF& bounds) {
    if (upright_.isNull()) return;
    // Uses the size in points, not the pixel size of upright_, so an image with a higher scale is
    // drawn denser, not larger.
    const QRectF target = placed(image_.size(), bounds, contentMode_);
    painter->save();
    // A filling picture larger than the view stays inside it when the view clips.
    if (clipsToBounds()) painter->setClipRect(bounds, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, upright_);
    painter->restore();
}

}  // namespace platform
