#pragma once

#include <QImage>
#include <QRectF>

#include "engine/MXEditHistroyCropView.h"
#include "platform/Image.h"
#include "platform/view/View.h"

// The result screen's picture: the finished picture as shown (filter and accepted turns
// baked in, never cropped), a crop rectangle in that picture's pixels and the cached crop.
// A cached crop present means a crop is wanted; the view then shows it stretched to its
// bounds, otherwise the whole picture.
class CropableView : public platform::View, public MXEditHistroyCropView {
    Q_OBJECT

public:
    explicit CropableView(const QRectF& frame = QRectF());
    ~CropableView() override;

    // Plain properties: setting them neither redraws nor rebuilds the crop.
    const platform::Image& image() const { return image_; }
    void setImage(const platform::Image& image) { image_ = image; }
    QRectF _oCropRect() const { return cropRect_; }
    void set_oCropRect(const QRectF& rect) { cropRect_ = rect; }
    const platform::Image& _pCropedimage() const { return cropedImage_; }
    void set_pCropedimage(const platform::Image& image) { cropedImage_ = image; }

    // Stores the rectangle and cuts the cached crop from the current picture.
    void setCropRect(const QRectF& rect);
    // Cuts the cached crop again from the stored rectangle (after the picture changed).
    void refreshCropImage();
    void clearCropRect();

    // The part of the picture under the rectangle, one pixel per unit; parts of the rectangle
    // outside the picture stay transparent. A rectangle of no size gives the picture itself.
    static platform::Image cropToFrame(const QRectF& rect, const platform::Image& image);

    // What the final render reads.
    QSizeF cropPictureSize() const override;
    QRectF cropRect() const override { return cropRect_; }
    bool hasCroppedPicture() const override { return !cropedImage_.isNull(); }

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    platform::Image image_;
    platform::Image cropedImage_;
    QRectF cropRect_;
};
