#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <mutex>

#include "platform/Image.h"
#include "platform/anim/RepeatingTimer.h"
#include "platform/view/View.h"

namespace platform {
class ImageView;
}

// The blurred surround of the import crop frame: everywhere outside the hole it shows a soft
// copy of the photo lying exactly where the photo lies. The blur works on a 1/16-size picture
// so that a refresh every 16 ms stays cheap; only the result is scaled up.
class QSTranslucentView : public platform::View {
    Q_OBJECT

public:
    static constexpr double kRenderDivisor = 16.0;
    static constexpr double kOutputDivisor = 1.5;
    static constexpr double kRefreshInterval = 0.016;

    QSTranslucentView(const QRectF& frame, const QRectF& cropRect);
    ~QSTranslucentView() override;

    void setImage(const platform::Image& image);
    // Keeps the image drawn at 1/16 of the given size in points, once per photo.
    void setImage(const platform::Image& image, const QSizeF& size);
    void moveImage(const QPointF& center);
    // Zoom and turn of the photo; the translation is ignored (the centre comes from moveImage).
    void transformIamge(const QTransform& transform);
    // One refresh; a refresh already running makes this one skip.
    void updateView();
    // The view keeps its last picture and refreshes no more.
    void stopUpdate();
    bool isUpdating() const { return _updateTimer.isRunning(); }
    // Everything of the bounds except the hole, filled with the even-odd rule.
    QPainterPath getLayerWithHole() const;

    QObject* delegate() const { return _delegate; }
    void setDelegate(QObject* delegate) { _delegate = delegate; }

    QRectF rectCrop() const { return _rectCrop; }
    int renderWidth() const { return _renderWidth; }
    int renderHeight() const { return _renderHeight; }
    int outputWidth() const { return _outputWidth; }
    int outputHeight() const { return _outputHeight; }
    const QImage& renderImage() const { return _renderImage; }
    QPointF imageCenter() const { return _center; }
    double imageScale() const { return _scale; }
    double imageAngle() const { return _angle; }
    platform::ImageView* imageView() const { return _imageView; }

private:
    void initialize();
    QImage drawRenderPicture() const;
    QImage blurAndScale(const QImage& render) const;

    QRectF _rectCrop;
    platform::ImageView* _imageView = nullptr;
    int _renderWidth = 0;
    int _renderHeight = 0;
    int _outputWidth = 0;
    int _outputHeight = 0;
    QImage _renderImage;
    QPointF _center;
    double _scale = 1;
    double _angle = 0;
    std::mutex _updateLock;
    platform::RepeatingTimer _updateTimer;
    QObject* _delegate = nullptr;
};
