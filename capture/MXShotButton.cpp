/*
 * Draws the shutter as layered disc images with an icon button and a "STOP" label on top, and
 * changes its face by the state number given to setShotButton. The subviews take no touches, so a
 * press reaches the control itself, which animates its scale and passes the touch on to the base
 * class. The face swap and the press effect both write this view's one transform, so the later of
 * the two decides the scale.
 */
#include "capture/MXShotButton.h"

#include <QPointer>

#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

using platform::AnimationCurve;
using platform::Animator;
using platform::BundleImages;
using platform::ImageView;

namespace {

constexpr double kFaceScale = 0.33;
constexpr double kSwapScale = 0.1;
constexpr double kSwapHalfSeconds = 0.15;
constexpr double kPressSeconds = 0.2;
const char* const kShootIcon = "icon_shoot_small.png";
const char* const kTimerIcon = "btn_timer_violet.png";

ImageView* imageViewNamed(const QRectF& frame, const char* name) {
    auto* view = new ImageView(frame);
    view->setImage(BundleImages::named(name));
    view->setUserInteractionEnabled(false);
    return view;
}

}  // namespace

MXShotButton::MXShotButton(const QRectF& frame) : platform::Button(frame) {
    if (!frame.isEmpty()) initViews();
}

void MXShotButton::awakeFromLayout() {
    platform::Button::awakeFromLayout();
    // The centre button doubles as the mark that the subviews exist, so a button built from a
    // non-empty frame is not built again.
    if (!_pBtnCenter) initViews();
}

void MXShotButton::initViews() {
    const double w = bounds().width();
    const double h = bounds().height();
    if (QSDeviceInfo::isPad()) {
        addSubview(imageViewNamed(QRectF(0, 0, w, h), "btn_circle_black_m.png"));
        // On a pad the yellow disc is inset by 2 on each side, leaving a black rim: a width of 100
        // gives a yellow disc of 96.
        addSubview(imageViewNamed(QRectF(2, 2, w - 4, h - 4), "btn_circle_yellow_m.png"));
    } else {
        addSubview(imageViewNamed(QRectF(0, 0, w, h), "btn_circle_yellow_m.png"));
    }
    // Two points larger than the button and centred on it, so one point shows on each side: at a
    // width of 100 it runs from -1 to 101. Index 0 puts it behind the discs.
    ImageView* ring = imageViewNamed(QRectF(0, 0, w + 2, h + 2), "btn_circle_black_m.png");
    ring->setCenter(QPointF(w / 2, h / 2));
    insertSubview(ring, 0);

    _pBtnCenter = new QSButton(QRectF(0, 0, w, h));
    _pBtnCenter->setCenterImageName(kShootIcon, kFaceScale);
    _pBtnCenter->setUserInteractionEnabled(false);
    _pBtnCenter->setBounce(false);
    addSubview(_pBtnCenter);

    _pLbCenter = new QSLabel(QRectF(0, 0, w, h));
    _pLbCenter->setUserInteractionEnabled(false);
    _pLbCenter->setBackgroundColor(Qt::transparent);
    _pLbCenter->setTextColor(Qt::black);
    _pLbCenter->setText("STOP");
    _pLbCenter->setTextAlignment(Qt::AlignHCenter);
    _pLbCenter->setFont(_pLbCenter->font().withSize(28));
    _pLbCenter->setHidden(true);
    addSubview(_pLbCenter);
}

void MXShotButton::showShootFace(bool animated) {
    // Undoes the disabling and fading of state 5. The "STOP" label is not touched here; within
    // this class state 4 is what hides it.
    setEnabled(true);
    _pBtnCenter->setEnabled(true);
    setAlpha(1.0);
    if (animated) {
        _pBtnCenter->flipCenterImage(BundleImages::named(kShootIcon), 0, kFaceScale);
    } else {
        _pBtnCenter->resetLayer();
        _pBtnCenter->setCenterImageName(kShootIcon, kFaceScale);
    }
}

void MXShotButton::setShotButton(int state) {
    // Before the subviews are built there is no face to change, so the call is traced and dropped.
    if (!_pBtnCenter) {
        MX_TRACE_FAILED();
        return;
    }
    switch (state) {
    case 0: showShootFace(false); break;
    case 1: showShootFace(true); break;
    case 2: _pBtnCenter->flipCenterImage(BundleImages::named(kTimerIcon), 0, kFaceScale); break;
    case 3: swapFace(true); break;
    case 4: swapFace(false); break;
    case 5:
        setEnabled(false);
        // States 2, 3 and 4 leave the enabled flag and the alpha alone, so a disabled shutter
        // comes back through state 0 or 1.
        setAlpha(kDisabledAlpha);
        break;
    default: MX_TRACE_FAILED(); break;
    }
}

void MXShotButton::swapFace(bool showStop) {
    QPointer<MXShotButton> self(this);
    // Two halves of 0.15 seconds: down to a tenth of the size, then back up. The face changes
    // between them, when the switch is hardest to see.
    Animator::shared().animate(
        kSwapHalfSeconds, 0, {AnimationCurve::EaseIn, false},
        [this] { setTransform(QTransform::fromScale(kSwapScale, kSwapScale)); },
        [self, showStop](bool) {
            // The button may have been destroyed during the first half.
            if (!self) return;
            self->_pBtnCenter->pImgCenterView()->setHidden(showStop);
            self->_pLbCenter->setHidden(!showStop);
            // Grows back to the plain size, whatever scale a press had set before.
            Animator::shared().animate(kSwapHalfSeconds, 0, {AnimationCurve::EaseOut, false},
                                       [&] { self->setTransform(QTransform()); });
        });
}

void MXShotButton::animateScale(double scale) {
    // A scale below 1, such as the 0.8 of a press, eases in; the return to 1.0 eases out.
    const AnimationCurve curve = scale < 1.0 ? AnimationCurve::EaseIn : AnimationCurve::EaseOut;
    Animator::shared().animate(kPressSeconds, 0, {curve, false},
                               [&] { setTransform(QTransform::fromScale(scale, scale)); });
}

void MXShotButton::touchesBegan(const platform::Touches& touches) {
    animateScale(kPressedScale);
    platform::Button::touchesBegan(touches);
}

void MXShotButton::touchesEnded(const platform::Touches& touches) {
    animateScale(1.0);
    platform::Button::touchesEnded(touches);
}

void MXShotButton::touchesCancelled(const platform::Touches& touches) {
    // A cancelled press must not leave the shutter shrunk or the control tracking.
    MX_TRACE("touchesCancelled");
    animateScale(1.0);
    platform::Button::touchesCancelled(touches);
}
