#pragma once

#include "platform/Image.h"
#include "platform/view/View.h"

namespace platform {

enum class ContentMode {
    ScaleToFill, AspectFit, AspectFill, Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
};

// Shows an Image (its orientation applied, its scale giving its size in points) placed by the
// content mode. Does not take touches by default.
//
//   auto* icon = new ImageView(BundleImages::named("btn_check.png"));  // sized to the image
//   icon->setContentMode(ContentMode::AspectFit);
class ImageView : public View {
    Q_OBJECT

public:
    explicit ImageView(const QRectF& frame = QRectF());
    explicit ImageView(const Image& image);

    Image image() const { return image_; }
    void setImage(const Image& image);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // Where the picture lands inside the bounds for the current mode.
    QRectF imageRect() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    static QRectF placed(const QSizeF& picture, const QRectF& bounds, ContentMode mode);

    Image image_;
    QImage upright_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform
