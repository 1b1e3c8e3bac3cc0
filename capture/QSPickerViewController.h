#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <atomic>
#include <optional>

#include "capture/QSPickerViewDelegate.h"
#include "platform/Image.h"
#include "platform/controller/ViewController.h"
#include "platform/gesture/GestureRecognizer.h"
#include "ui/QSSwitchDelegate.h"

namespace platform {
class ImageView;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class RotationGestureRecognizer;
class View;
}  // namespace platform
class MXImageOverayView;
class QSButton;
class QSSwitch;
class QSTranslucentView;

// The import crop screen: the picked photo lies under a fixed 3:4 frame with the last shot
// over it; two fingers move, zoom and turn it (optionally snapping to the frame's edges and to
// multiples of 45 degrees), FIT and FILL place it with one tap. Done renders the framed part
// at the camera resolution off the main thread.
class QSPickerViewController : public platform::ViewController,
                               public QSSwitchDelegate,
                               public platform::GestureRecognizerDelegate {
    Q_OBJECT

public:
    enum ContentMode { FREE = 0, FIT = 1, FILL = 2 };
    static constexpr double kPhotoWidthShare = 0.8;
    static constexpr double kEdgeSnapDistance = 15;
    static constexpr double kSpanTolerance = 0.03;

    // The photo view's placement as the render needs it, taken on the main thread.
    struct PhotoGeometry {
        QTransform transform;
        QPointF center;
        QRectF scaledFrame;  // the frame under the transform's scale alone
    };

    // Phones use the class's own interface file; tablets pass "QSPickerViewController_pad".
    explicit QSPickerViewController(const QString& layoutName = QStringLiteral("QSPickerViewController"));
    ~QSPickerViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    platform::Image sourceImage() const { return _pImageSrc; }
    // Places the photo; an empty photo is refused (false).
    bool setSourceImage(const platform::Image& image);
    QSizeF cropSize() const { return _szCrop; }
    void setCropSize(const QSizeF& size) { _szCrop = size; }
    QSPickerViewDelegate* delegate() const { return _delegate.load(); }
    void setDelegate(QSPickerViewDelegate* delegate) { _delegate.store(delegate); }

    void btnCancelClicked();
    void btnDoneClicked();
    void btnAspectFree();
    void btnAspectFit();
    void btnAspectFill();
    void qsSwitch(QSSwitch* sender, bool on) override;
    void onPinchZoom(platform::PinchGestureRecognizer* recognizer);
    void onPinchRotate(platform::RotationGestureRecognizer* recognizer);
    void onPanMove(platform::PanGestureRecognizer* recognizer);
    void onLongTouchMove() {}
    bool gestureRecognizerShouldRecognizeSimultaneously(platform::GestureRecognizer*,
                                                        platform::GestureRecognizer*) override {
        return true;
    }

    // The framed part of the photo at the output size in pixels: black where the photo does
    // not reach. A zero frame gives the source, an empty size nothing.
    static platform::Image cropToFrame(const QRectF& frame, const QSizeF& size, const platform::Image& image,
                                       const PhotoGeometry& geometry);
    // Where a turn to the given angle (degrees) snaps, or nothing outside every snap window.
    static std::optional<double> snappedAngle(double degrees);
    // The crop frame in the working area of the given size.
    static QRectF cropFrameFor(const QSizeF& containerSize, double margin);
    PhotoGeometry photoGeometry() const;

    // Screen parts.
    platform::ImageView* _pImageOverlay() const { return imageOverlay_; }
    platform::ImageView* _pImageBase() const { return imageBase_; }
    platform::View* _pViewContainer() const { return viewContainer_; }
    platform::View* _pViewNavi() const { return viewNavi_; }
    platform::View* _pToolbar() const { return toolbar_; }
    QSButton* _pBtnBack() const { return btnBack_; }
    QSButton* _pBtnDone() const { return btnDone_; }
    QSButton* _pBtnFree() const { return btnFree_; }
    QSButton* _pBtnFit() const { return btnFit_; }
    QSButton* _pBtnFill() const { return btnFill_; }
    QSSwitch* _pSwSnap() const { return swSnap_; }
    MXImageOverayView* _pViewOverlay() const { return viewOverlay_; }
    platform::View* _pBackView() const { return backView_; }
    QSTranslucentView* _pTranslucentView() const { return translucentView_; }
    QRectF rectCrop() const { return _rectCrop; }
    double containerHeight() const { return _fContainerHeight; }
    int eCurContentMode() const { return _eCurContentMode; }
    double fRotateOrigin() const { return _fRotateOrigin; }
    bool bSnapFeature() const { return _bSnapFeature; }
    double fSnapRotateBuffer() const { return _fSnapRotateBuffer; }
    QPointF ptSnapTranslateBuffer() const { return _ptSnapTranslateBuffer; }

private:
    void initialize();
    void skinControls();
    void attachGestures();
    void addFrameViews();
    void selectMode(int mode);
    void placeInFrame(int mode);
    void clearSnapBuffers();
    void tellSurround();
    double snapAxis(double candidateCentre, double size, double cropLow, double cropHigh, double move,
                    double* buffer) const;
    static QTransform rotationOrigin(double degrees);

    platform::Image _pImageSrc;
    QSizeF _szCrop;
    std::atomic<QSPickerViewDelegate*> _delegate{nullptr};
    platform::View* viewNavi_ = nullptr;
    platform::View* toolbar_ = nullptr;
    platform::View* viewContainer_ = nullptr;
    platform::ImageView* imageBase_ = nullptr;
    platform::ImageView* imageOverlay_ = nullptr;
    MXImageOverayView* viewOverlay_ = nullptr;
    QSButton* btnBack_ = nullptr;
    QSButton* btnDone_ = nullptr;
    QSButton* btnFree_ = nullptr;
    QSButton* btnFit_ = nullptr;
    QSButton* btnFill_ = nullptr;
    QSSwitch* swSnap_ = nullptr;
    platform::View* backView_ = nullptr;
    QSTranslucentView* translucentView_ = nullptr;
    QRectF _rectCrop;
    double _fContainerHeight = 0;
    int _eCurContentMode = FREE;
    double _fRotateOrigin = 0;
    bool _bSnapFeature = false;
    double _fSnapRotateBuffer = 0;
    QPointF _ptSnapTranslateBuffer;
};
