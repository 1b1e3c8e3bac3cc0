/*
 * Lets the user place a photo behind a fixed 3:4 frame and renders what the frame shows. The
 * placement lives in the centre and transform of imageBase_: the gestures and the FIT and FILL
 * buttons change them, and tellSurround then copies them to the translucent surround.
 * setSourceImage comes first, as it loads the view and puts the photo in its starting place. Done
 * copies the placement and draws the original photo again at camera resolution on a pool thread,
 * so the screen and the render must use the same geometry.
 */
#include "capture/QSPickerViewController.h"

#include <QPainter>
#include <QThreadPool>
#include <QtMath>
#include <cmath>

#include "capture/MXImageOverayView.h"
#include "capture/MXWhiteFrame.h"
#include "capture/QSTranslucentView.h"
#include "engine/ImageUtil.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/gesture/PinchGestureRecognizer.h"
#include "platform/gesture/RotationGestureRecognizer.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSSwitch.h"

namespace {

constexpr double kDegreesPerRadian = 57.29578;
constexpr double kRadiansPerDegree = 0.017453292;
constexpr double kSkinScale = 0.33;
// Margins are totals for both sides: 80 leaves 40 above and 40 below the crop frame.
constexpr double kWideMargin = 80;
constexpr double kNarrowMargin = 40;

// Called while the base class is being initialised, so that the layout's classes are registered
// before the base constructor gets the name.
QString registeredLayoutName(const QString& name) {
    registerQSLayoutClasses();
    platform::LayoutLoader::registerClass(QStringLiteral("MXImageOverayView"), [] { return new MXImageOverayView; });
    return name;
}

// A uniform scale cancels out in atan2, so zoom does not change the angle. The result lies between
// -180 and 180.
double angleInDegrees(const QTransform& transform) {
    return std::atan2(transform.m12(), transform.m11()) * kDegreesPerRadian;
}

}  // namespace

QSPickerViewController::QSPickerViewController(const QString& layoutName)
    : platform::ViewController(registeredLayoutName(layoutName)) {}

QSPickerViewController::~QSPickerViewController() {
    MX_TRACE("%s", __func__);
    if (translucentView_) translucentView_->stopUpdate();
}

void QSPickerViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pViewNavi", &viewNavi_);
    outlets.bind("_pToolbar", &toolbar_);
    outlets.bind("_pViewContainer", &viewContainer_);
    outlets.bind("_pImageBase", &imageBase_);
    outlets.bind("_pImageOverlay", &imageOverlay_);
    outlets.bind("_pViewOverlay", &viewOverlay_);
    outlets.bind("_pBtnBack", &btnBack_);
    outlets.bind("_pBtnDone", &btnDone_);
    outlets.bind("_pBtnFree", &btnFree_);
    outlets.bind("_pBtnFit", &btnFit_);
    outlets.bind("_pBtnFill", &btnFill_);
    outlets.bind("_pSwSnap", &swSnap_);
    outlets.action("btnCancelClicked:", [this](platform::Control*) { btnCancelClicked(); });
    outlets.action("btnDoneClicked:", [this](platform::Control*) { btnDoneClicked(); });
    outlets.action("btnAspectFree:", [this](platform::Control*) { btnAspectFree(); });
    outlets.action("btnAspectFit:", [this](platform::Control*) { btnAspectFit(); });
    outlets.action("btnAspectFill:", [this](platform::Control*) { btnAspectFill(); });
}

void QSPickerViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // initialize uses these five views without testing them; the buttons and the switch may be
    // absent and are tested where they are used. If it is skipped, the surround is not created and
    // setSourceImage returns false.
    if (!viewNavi_ || !toolbar_ || !viewContainer_ || !imageBase_ || !imageOverlay_) {
        MX_TRACE_FAILED();
        return;
    }
    initialize();
}

void QSPickerViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    if (translucentView_) translucentView_->stopUpdate();
}

// The height decides and the width follows at 3:4. A container of 400 x 560 with margin 80 gives a
// frame of 360 x 480 at (20, 40).
QRectF QSPickerViewController::cropFrameFor(const QSizeF& containerSize, double margin) {
    const double height = containerSize.height() - margin;
    const double width = 0.75 * height;
    return QRectF((containerSize.width() - width) / 2, (containerSize.height() - height) / 2, width, height);
}

void QSPickerViewController::initialize() {
    _bSnapFeature = false;
    _fSnapRotateBuffer = 0;
    platform::View* root = view();
    // The root gets its frame first, because the sizes below are all measured from its bounds.
    root->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    const QSizeF window = root->bounds().size();
    _fContainerHeight = window.height() - toolbar_->bounds().height() - viewNavi_->bounds().height();
    const QRectF container = viewContainer_->frame();
    viewContainer_->setFrame(QRectF(container.topLeft(), QSizeF(container.width(), _fContainerHeight)));
    const double margin = (QSDeviceInfo::isIphone5() || QSDeviceInfo::isPad()) ? kWideMargin : kNarrowMargin;
    // In the coordinates of viewContainer_, as are the photo's centre and the surround, so they
    // can be compared without conversion.
    _rectCrop = cropFrameFor(QSizeF(window.width(), _fContainerHeight), margin);
    toolbar_->setCenter(QPointF(toolbar_->center().x(), window.height() - toolbar_->bounds().height() / 2));
    attachGestures();
    imageOverlay_->setFrame(_rectCrop);
    imageBase_->setCenter(QPointF(window.width() / 2, _fContainerHeight / 2));
    _eCurContentMode = FREE;
    skinControls();
    addFrameViews();
}

void QSPickerViewController::attachGestures() {
    imageBase_->setUserInteractionEnabled(true);
    imageBase_->setMultipleTouchEnabled(true);
    auto* pinch = new platform::PinchGestureRecognizer(
        [this](platform::GestureRecognizer* g) { onPinchZoom(static_cast<platform::PinchGestureRecognizer*>(g)); });
    auto* rotation = new platform::RotationGestureRecognizer([this](platform::GestureRecognizer* g) {
        onPinchRotate(static_cast<platform::RotationGestureRecognizer*>(g));
    });
    auto* pan = new platform::PanGestureRecognizer(
        [this](platform::GestureRecognizer* g) { onPanMove(static_cast<platform::PanGestureRecognizer*>(g)); });
    // Two fingers may also drag, so a pan can go on while the same fingers pinch or turn.
    pan->setMinimumNumberOfTouches(1);
    pan->setMaximumNumberOfTouches(2);
    for (platform::GestureRecognizer* recognizer : {static_cast<platform::GestureRecognizer*>(pinch),
                                                    static_cast<platform::GestureRecognizer*>(rotation),
                                                    static_cast<platform::GestureRecognizer*>(pan)}) {
        recognizer->setDelegate(this);
        imageBase_->addGestureRecognizer(recognizer);
    }
}

void QSPickerViewController::skinControls() {
    if (btnBack_) btnBack_->setCenterImageName(QStringLiteral("btn_back_gray.png"), kSkinScale);
    if (btnDone_) btnDone_->setCenterImageName(QStringLiteral("btn_check_gray.png"), kSkinScale);
    const QColor normal = QColor::fromRgbF(0.23f, 0.212f, 0.192f);
    struct Skin {
        QSButton* button;
        const char* title;
        const char* off;
        const char* on;
    };
    for (const Skin& skin : {Skin{btnFree_, "FREE", "icon_free_off", "icon_free_on"},
                             Skin{btnFit_, "FIT", "icon_fit_off", "icon_fit_on"},
                             Skin{btnFill_, "FILL", "icon_fill_off", "icon_fill_on"}}) {
        if (!skin.button) continue;
        skin.button->setButton(QString::fromLatin1(skin.title), normal, Qt::white, QString::fromLatin1(skin.off),
                               QString::fromLatin1(skin.on));
    }
    selectMode(FREE);
    if (swSnap_) {
        swSnap_->setDelegate(this);
        swSnap_->setSwitch(_bSnapFeature ? QSSwitch::On : QSSwitch::Off, false);
        swSnap_->setSwitchImageOn(platform::BundleImages::named(QStringLiteral("btn_setting_check_on2.png")),
                                  platform::BundleImages::named(QStringLiteral("btn_setting_check_off2.png")),
                                  platform::Image());
    }
}

// Needs _rectCrop, so initialize calls it last. The black backing goes to the bottom and shows
// wherever the photo leaves the frame uncovered, which matches the black canvas in cropToFrame;
// the surround and then the white frame go on top.
void QSPickerViewController::addFrameViews() {
    backView_ = new platform::View(_rectCrop);
    backView_->setBackgroundColor(Qt::black);
    viewContainer_->insertSubview(backView_, 0);
    const QRectF area(0, 0, viewContainer_->bounds().width(), viewContainer_->bounds().height());
    translucentView_ = new QSTranslucentView(area, _rectCrop);
    translucentView_->setDelegate(this);
    viewContainer_->addSubview(translucentView_);
    viewContainer_->addSubview(new MXWhiteFrame(_rectCrop));
}

QTransform QSPickerViewController::rotationOrigin(double degrees) {
    QTransform origin;
    origin.rotate(degrees);
    return origin;
}

bool QSPickerViewController::setSourceImage(const platform::Image& image) {
    // Called for its effect: it loads the layout and runs initialize, without which the outlets
    // and the surround tested below are still null.
    view();
    const QSizeF pixels = image.uprightPixels().size();
    if (image.isNull() || pixels.width() <= 0 || pixels.height() <= 0 || !imageBase_ || !translucentView_) {
        MX_TRACE_FAILED();
        return false;
    }
    _pImageSrc = image;
    const double w = pixels.width(), h = pixels.height();
    // A landscape photo is turned by 90 degrees below, so its width runs down the screen and is
    // measured against the view's height.
    const double edge = w <= h ? view()->bounds().width() : view()->bounds().height();
    const double width = platform::DeviceProfile::current().scale * kPhotoWidthShare * edge;
    const double height = width * h / w;
    // The transform is cleared before the frame is set, because a frame is the box around the
    // transformed view: a turn or zoom left by an earlier photo would distort the new size.
    imageBase_->setTransform(QTransform());
    imageBase_->setFrame(QRectF(0, 0, width, height));
    // Kept as the photo's base angle, from which FIT and FILL start again. A square photo is not
    // turned.
    _fRotateOrigin = width > height ? 90 : 0;
    imageBase_->setTransform(rotationOrigin(_fRotateOrigin));
    // The working area's own coordinates, like the frame and the surround.
    imageBase_->setCenter(QPointF(view()->bounds().width() / 2, _fContainerHeight / 2));
    // This resized copy is for the screen only; the final crop is drawn from _pImageSrc.
    const platform::Image display = ImageUtil::resizeImage(image, QRectF(0, 0, width, height));
    imageBase_->setImage(display);
    translucentView_->setImage(display);
    tellSurround();
    // FILL gives a start that covers the frame, then FREE opens the photo to all gestures without
    // moving it. In the other order the mode would stay FILL, and pinches and turns would be
    // ignored.
    placeInFrame(FILL);
    btnAspectFree();
    return true;
}

// Sets the mode and the look of the buttons but leaves the photo where it is; placeInFrame does
// the moving.
void QSPickerViewController::selectMode(int mode) {
    _eCurContentMode = mode;
    // The chosen mode's white face sits on a dark tile, so that it shows on the light bar.
    const QColor tile = QColor::fromRgbF(0.23f, 0.212f, 0.192f);
    for (auto [button, itsMode] : {std::pair{btnFree_, int(FREE)}, std::pair{btnFit_, int(FIT)}, std::pair{btnFill_, int(FILL)}}) {
        if (!button) continue;
        button->setSelected(mode == itsMode);
        button->setBackgroundColor(mode == itsMode ? tile : QColor(Qt::transparent));
    }
}

// The buffers hold finger movement that snapping has held back. Left over, it would be added to
// the next gesture and make the photo jump.
void QSPickerViewController::clearSnapBuffers() {
    _fSnapRotateBuffer = 0;
    _ptSnapTranslateBuffer = QPointF();
}

// Has to follow each change of the photo's centre or transform, or the surround would show the
// photo in its old place.
void QSPickerViewController::tellSurround() {
    if (!translucentView_ || !imageBase_) return;
    translucentView_->moveImage(imageBase_->center());
    translucentView_->transformIamge(imageBase_->transform());
}

void QSPickerViewController::btnAspectFree() {
    selectMode(FREE);
    clearSnapBuffers();
}

void QSPickerViewController::btnAspectFit() { placeInFrame(FIT); }

void QSPickerViewController::btnAspectFill() { placeInFrame(FILL); }

// Drops the user's zoom, turn and shift and starts again from the base angle. FIT takes the
// smaller ratio, FILL the larger: a 600 x 600 photo in a 360 x 480 frame has ratios 0.6 and 0.8,
// so FIT shows it at 360 x 360 with bars above and below, and FILL at 480 x 480 with 60 cut off on
// each side.
void QSPickerViewController::placeInFrame(int mode) {
    selectMode(mode);
    if (!imageBase_) return;
    imageBase_->setTransform(rotationOrigin(_fRotateOrigin));
    // Measured after the turn and before the scale, so the ratios below compare upright boxes. It
    // is empty until a photo has been set, and the return then avoids a division by zero.
    const QSizeF bounding = imageBase_->frame().size();
    if (bounding.isEmpty()) return;
    imageBase_->setCenter(_rectCrop.center());
    const double across = _rectCrop.width() / bounding.width();
    const double down = _rectCrop.height() / bounding.height();
    const double scale = mode == FIT ? std::min(across, down) : std::max(across, down);
    QTransform placed = imageBase_->transform();
    placed.scale(scale, scale);
    imageBase_->setTransform(placed);
    tellSurround();
}

void QSPickerViewController::qsSwitch(QSSwitch* sender, bool on) {
    if (sender != swSnap_) return;
    _bSnapFeature = on;
    clearSnapBuffers();
}

void QSPickerViewController::onPinchZoom(platform::PinchGestureRecognizer* recognizer) {
    if (_eCurContentMode != FREE || !imageBase_) return;
    QTransform zoomed = imageBase_->transform();
    zoomed.scale(recognizer->scale(), recognizer->scale());
    imageBase_->setTransform(zoomed);
    // The zoom is already in the transform, so the recognizer starts again from 1 and next reports
    // only the further change. Two steps of 1.1 give 1.21.
    recognizer->setScale(1);
    tellSurround();
}

// Pulls an angle to a multiple of 45 when its whole degrees are at most 4 short of it or 3 past
// it, so 41 to 48 give 45; 40 and 49 give no value and the turn stays free.
std::optional<double> QSPickerViewController::snappedAngle(double degrees) {
    const int whole = int(degrees);
    const int magnitude = std::abs(whole);
    // Past the multiple: 47.8 becomes 47, the remainder is 2, and 47 / 45 * 45 gives 45. Both
    // divisions cut towards zero, so -47 gives -45.
    if (magnitude % 45 <= 3) return double(whole / 45 * 45);
    if ((magnitude + 4) % 45 <= 3) {
        // On to the next multiple of 45 away from zero.
        if (degrees >= 0) return double((whole + 4) - (int(degrees + 4) % 45));
        // The remainder keeps the sign of a negative angle: -42 becomes -46, its remainder is -1,
        // and -46 + 1 gives -45.
        return double((whole - 4) - (int(degrees - 4) % 45));
    }
    return std::nullopt;
}

void QSPickerViewController::onPinchRotate(platform::RotationGestureRecognizer* recognizer) {
    if (_eCurContentMode != FREE || !imageBase_) return;
    const double turn = recognizer->rotation();
    QTransform turned = imageBase_->transform();
    if (!_bSnapFeature) {
        turned.rotateRadians(turn);
    } else {
        // Adds the turn held back so far, so that slow turning can leave a snapped angle. At 45
        // degrees, a turn of 2 aims at 47, snaps back and is buffered; a further 3 makes 5 pending
        // and aims at 50, which is free, so the photo turns by 5 and the buffer is emptied.
        const double pending = turn + _fSnapRotateBuffer;
        const double current = angleInDegrees(turned);
        const double target = pending * kDegreesPerRadian + current;
        MX_TRACE("TO ANGLE [%f]", target);
        if (const std::optional<double> snapped = snappedAngle(target)) {
            _fSnapRotateBuffer += turn;
            MX_TRACE("SANPPED[%f]", *snapped);
            // Turns by the difference only, because the transform already holds the current angle
            // and the zoom.
            turned.rotateRadians((*snapped - current) * kRadiansPerDegree);
        } else {
            _fSnapRotateBuffer = 0;
            turned.rotateRadians(pending);
        }
    }
    imageBase_->setTransform(turned);
    recognizer->setRotation(0);
    tellSurround();
}

// Works on one axis. If an edge of the photo comes closer than kEdgeSnapDistance to the matching
// frame edge, it is put exactly there and the move is added to the buffer. The caller adds the
// buffer to the next candidate, so small moves add up until the photo comes free. The low edge is
// tested first and wins when both are near.
double QSPickerViewController::snapAxis(double candidateCentre, double size, double cropLow, double cropHigh,
                                        double move, double* buffer) const {
    if (std::abs(candidateCentre - size / 2 - cropLow) < kEdgeSnapDistance) {
        *buffer += move;
        return cropLow + size / 2;
    }
    if (std::abs(candidateCentre + size / 2 - cropHigh) < kEdgeSnapDistance) {
        *buffer += move;
        return cropHigh - size / 2;
    }
    *buffer = 0;
    // The candidate already contains the buffered movement, so the buffer was emptied to keep it
    // from counting twice.
    return candidateCentre;
}

void QSPickerViewController::onPanMove(platform::PanGestureRecognizer* recognizer) {
    if (!imageBase_) return;
    QPointF move = recognizer->translationInView(view());
    const QSizeF size = imageBase_->frame().size();
    // FIT and FILL make at least one side equal to the frame's, so a drag then works only along
    // the other. With a 360 x 360 photo in a 360 x 480 frame, only vertical moves remain.
    if (_eCurContentMode != FREE && !size.isEmpty()) {
        // An axis the photo already spans exactly stays put.
        if (std::abs(1 - _rectCrop.width() / size.width()) < kSpanTolerance) move.setX(0);
        if (std::abs(1 - _rectCrop.height() / size.height()) < kSpanTolerance) move.setY(0);
    }
    // With snapping off the buffer is zero, as qsSwitch clears it, so the photo simply follows the
    // finger.
    QPointF centre = imageBase_->center() + move + _ptSnapTranslateBuffer;
    if (_bSnapFeature) {
        double bufferX = _ptSnapTranslateBuffer.x(), bufferY = _ptSnapTranslateBuffer.y();
        centre.setX(snapAxis(centre.x(), size.width(), _rectCrop.left(), _rectCrop.right(), move.x(), &bufferX));
        centre.setY(snapAxis(centre.y(), size.height(), _rectCrop.top(), _rectCrop.bottom(), move.y(), &bufferY));
        _ptSnapTranslateBuffer = QPointF(bufferX, bufferY);
    }
    imageBase_->setCenter(centre);
    recognizer->setTranslation(QPointF(), view());
    tellSurround();
}

// Splits the placement into an unturned rectangle and an angle, which is how cropToFrame draws it.
// The view's frame would not do, since it is the larger box around a turned photo.
QSPickerViewController::PhotoGeometry QSPickerViewController::photoGeometry() const {
    PhotoGeometry geometry;
    if (!imageBase_) return geometry;
    geometry.transform = imageBase_->transform();
    geometry.center = imageBase_->center();
    // The length of the transform's first row is the zoom at any angle: a zoom of 2 turned by 90
    // degrees has m11 = 0 and m12 = 2, which gives 2.
    const double scale = std::hypot(geometry.transform.m11(), geometry.transform.m12());
    const QSizeF scaled = imageBase_->bounds().size() * scale;
    geometry.scaledFrame = QRectF(geometry.center - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
    return geometry;
}

// Uses nothing but its arguments, so it can run off the main thread. An empty default frame means
// no crop and returns the photo unchanged; a null image reports failure.
platform::Image QSPickerViewController::cropToFrame(const QRectF& frame, const QSizeF& size,
                                                    const platform::Image& image, const PhotoGeometry& geometry) {
    if (frame == QRectF()) return image;
    const QSize pixels(int(size.width()), int(size.height()));
    if (pixels.isEmpty() || frame.width() <= 0 || image.isNull()) {
        MX_TRACE_FAILED();
        return platform::Image();
    }
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        MX_TRACE_FAILED();
        return platform::Image();
    }
    // A new QImage has undefined pixels, so the fill is needed as well as giving black where the
    // photo does not reach.
    canvas.fill(Qt::black);
    // Output pixels per screen unit, from the width alone, so size should have the frame's 3:4
    // shape. For a frame 360 wide at x = 20 and an output 1080 wide, k is 3, and a photo starting
    // at x = -40 is drawn from -180.
    const double k = pixels.width() / frame.width();
    const QRectF& f = geometry.scaledFrame;
    const QRectF target((f.x() - frame.x()) * k, (f.y() - frame.y()) * k, f.width() * k, f.height() * k);
    const QPointF pivot((geometry.center.x() - frame.x()) * k, (geometry.center.y() - frame.y()) * k);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // Moving the origin to the photo's centre and back makes the turn go round that centre, as on
    // screen, and not round the canvas corner.
    painter.translate(pivot);
    painter.rotate(angleInDegrees(geometry.transform));
    painter.translate(-pivot);
    painter.drawImage(target, image.uprightPixels());
    painter.end();
    return platform::Image(canvas);
}

void QSPickerViewController::btnCancelClicked() {
    MX_TRACE("%s", __func__);
    // Stops the surround before the delegate is told, as the delegate may take this screen away;
    // QSImagePicker pops it.
    if (translucentView_) translucentView_->stopUpdate();
    if (QSPickerViewDelegate* target = delegate()) target->qsPickerViewCancelClicked();
}

void QSPickerViewController::btnDoneClicked() {
    if (_pImageSrc.isNull()) {
        MX_TRACE_FAILED();
        return;
    }
    if (translucentView_) translucentView_->stopUpdate();
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    // The render reads only what is taken here; the busy overlay keeps the photo still meanwhile.
    const PhotoGeometry geometry = photoGeometry();
    const QRectF frame = _rectCrop;
    const QSizeF size = QSDeviceInfo::sharedInstance().getCameraResolution();
    const platform::Image source = _pImageSrc;
    QSPickerViewDelegate* target = delegate();
    QThreadPool::globalInstance()->start([geometry, frame, size, source, target] {
        const platform::Image cropped = cropToFrame(frame, size, source, geometry);
        // On failure the delegate is not called, so the screen stays open and the user can try
        // again or cancel.
        if (cropped.isNull()) {
            MX_TRACE_FAILED();
        } else if (target) {
            target->qsPickerViewGotImage(cropped);
            MXProperty::sharedInstance().setLoadedPhoto(true);
        }
        // Reached after success and failure alike, so the busy overlay started above does not stay
        // up.
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    });
}
