#pragma once

#include <QPointer>

#include "platform/view/View.h"

class CircleOverlayView;
class QSMaskView;
namespace platform {
class ImageView;
}

// A square window that mirrors the canvas's photo and painted overlay, enlarged, so that the
// point under the finger sits at its centre. It copies no pixels: two image views share the
// canvas's images and are only placed.
class ZoomLoupe : public platform::View {
    Q_OBJECT

public:
    static constexpr double kDefaultSide = 80;
    static constexpr float kScale = 1.5f;
    static constexpr float kBrushSize = 9.0f;

    ZoomLoupe();
    explicit ZoomLoupe(const QRectF& frame);

    QSMaskView* viewToMagnify() const { return viewToMagnify_; }
    void setViewToMagnify(QSMaskView* view) { viewToMagnify_ = view; }
    QPointF touchPoint() const { return touchPoint_; }
    // Places the mirrors for the point (canvas content coordinates, zoom included).
    void setTouchPoint(const QPointF& point);
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    QPointF touchPointOffset() const { return touchPointOffset_; }
    void setTouchPointOffset(const QPointF& offset) { touchPointOffset_ = offset; }
    bool follow() const { return follow_; }
    void setFollow(bool follow) { follow_ = follow; }
    bool scaleAtTouchPoint() const { return scaleAtTouchPoint_; }
    void setScaleAtTouchPoint(bool scaleAtTouchPoint) { scaleAtTouchPoint_ = scaleAtTouchPoint; }
    // Kept for callers that look at it; the loupe never reads or owns the context.
    const QImage* bitmapContext() const { return bitmapContext_; }
    void setBitmapContext(const QImage* context) { bitmapContext_ = context; }

    platform::ImageView* mirrorImageView() const { return _mirrorImageView; }
    platform::ImageView* mirrorMaskView() const { return _mirrorMaskView; }
    CircleOverlayView* circleView() const { return circleView_; }

private:
    QRectF mirrorFrame(const QSizeF& unzoomedSize, double zoom) const;

    QPointer<QSMaskView> viewToMagnify_;
    QPointF touchPoint_;
    float scale_ = kScale;
    QPointF touchPointOffset_;
    bool follow_ = false;
    bool scaleAtTouchPoint_ = true;
    const QImage* bitmapContext_ = nullptr;
    platform::ImageView* _mirrorImageView = nullptr;
    platform::ImageView* _mirrorMaskView = nullptr;
    CircleOverlayView* circleView_ = nullptr;
};
