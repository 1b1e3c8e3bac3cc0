/*
 * Shows a switch as two stacked track images under a knob. Taps, drags across the middle and
 * releases all go through setSwitch, which prepares the tracks, stores the state, places knob and
 * tracks, and finally tells the delegate. While a finger grips the knob, state changes fade the
 * tracks but leave the knob's position to the drag.
 */
#include "ui/QSSwitch.h"

#include <QPointer>
#include <algorithm>

#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/gesture/TapGestureRecognizer.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSImageSize.h"
#include "ui/QSSwitchDelegate.h"

using platform::Animator;
using platform::BundleImages;
using platform::Image;
using platform::ImageView;

namespace {

ImageView* imageViewAt(const Image& image, double scale) {
    auto* view = new ImageView(QRectF(QPointF(0, 0), QSImageSize::scaled(image, scale)));
    view->setImage(image);
    return view;
}

}  // namespace

QSSwitch::QSSwitch(const QRectF& frame) : platform::View(frame) { initial(); }

void QSSwitch::initial() {
    _eCurState = On;
    const bool pad = QSDeviceInfo::isPad();
    const double scale = pad ? 0.5 : 0.33;
    const QString suffix = pad ? QStringLiteral("_pad.png") : QStringLiteral(".png");
    _pImgOffBase = imageViewAt(BundleImages::named("btn_setting_check_off" + suffix), scale);
    _pImgOnBase = imageViewAt(BundleImages::named("btn_setting_checkon" + suffix), scale);
    _pImgHandler = imageViewAt(BundleImages::named("btn_setting_handler" + suffix), scale);

    // The limits below are read from the bounds, so the track's size must be set first; the size
    // passed to the constructor is dropped.
    setFrame(QRectF(frame().topLeft(), _pImgOffBase->bounds().size()));
    addSubview(_pImgOffBase);
    addSubview(_pImgOnBase);
    addSubview(_pImgHandler);

    const double margin = pad ? 4 : 3;
    const double knobHalf = _pImgHandler->bounds().width() / 2;
    // Both limits are for the knob's centre: with a track of 60, a knob of 20 and a margin of 3
    // they are 13 and 47.
    _fMinLimit = margin + knobHalf;
    _fMaxLimit = bounds().width() - knobHalf - margin;
    _pImgHandler->setCenter(QPointF(_fMaxLimit, bounds().height() / 2));
    _pImgOffBase->setAlpha(0);

    setBackgroundColor(Qt::transparent);
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer*) { toggleSwitch(); });
    addGestureRecognizer(tap);
    _bHandlerGripped = false;
}

void QSSwitch::awakeFromLayout() { setFrame(QRectF(frame().topLeft(), _pImgOffBase->bounds().size())); }

// Sets the starting point of the cross-fade, not its end: going to on, the off track is fully
// shown at the back and the on track is clear above it. placeForState then brings in the final
// alphas.
void QSSwitch::switchWillChangeTo(int state) {
    if (state == On) {
        sendSubviewToBack(_pImgOffBase);
        _pImgOnBase->setAlpha(0);
        _pImgOffBase->setAlpha(1);
    } else if (state == Off) {
        sendSubviewToBack(_pImgOnBase);
        _pImgOnBase->setAlpha(1);
        _pImgOffBase->setAlpha(0);
    }
}

void QSSwitch::placeForState() {
    const double y = _pImgHandler->center().y();
    if (_eCurState == Off) {
        if (!_bHandlerGripped) _pImgHandler->setCenter(QPointF(_fMinLimit, y));
        _pImgOnBase->setAlpha(0);
        _pImgOffBase->setAlpha(1);
    } else if (_eCurState == On) {
        if (!_bHandlerGripped) _pImgHandler->setCenter(QPointF(_fMaxLimit, y));
        _pImgOnBase->setAlpha(1);
        _pImgOffBase->setAlpha(0);
    } else {
        MX_TRACE_FAILED();
    }
}

void QSSwitch::setSwitch(int state, bool animated) {
    removeAllAnimations();
    // Applied without animation, so the fade starts from these alphas even when the caller is
    // inside an animation block.
    if (state != _eCurState) Animator::shared().performWithoutAnimation([&] { switchWillChangeTo(state); });
    _eCurState = state;
    if (!animated) {
        Animator::shared().performWithoutAnimation([this] { placeForState(); });
        switchChangedDone();
        return;
    }
    // The switch may be destroyed before the animation ends.
    QPointer<QSSwitch> self(this);
    Animator::shared().animate(kChangeDuration, 0, {platform::AnimationCurve::EaseOut, false},
                               [this] { placeForState(); },
                               [self](bool) {
                                   if (self) self->switchChangedDone();
                               });
}

// Reports the state held now, so after two quick changes both reports can carry the later one. The
// delegate is a plain pointer and must be cleared before its object goes away.
void QSSwitch::switchChangedDone() {
    if (_delegate) _delegate->qsSwitch(this, _eCurState != Off);
}

// Swaps the pictures only; frames and knob limits keep the sizes of the first images.
void QSSwitch::setSwitchImageOn(const Image& on, const Image& off, const Image& handler) {
    if (!on.isNull()) _pImgOnBase->setImage(on);
    if (!off.isNull()) _pImgOffBase->setImage(off);
    if (!handler.isNull()) _pImgHandler->setImage(handler);
}

void QSSwitch::toggleSwitch() {
    // Released first, since placeForState does not move a gripped knob.
    _bHandlerGripped = false;
    // Any state but off counts as on, so its other state is off.
    setSwitch(_eCurState == Off ? On : Off, true);
}

double QSSwitch::touchX(const platform::Touches& touches) const {
    return touches.empty() ? 0 : touches.front()->locationInView(this).x();
}

void QSSwitch::touchesBegan(const platform::Touches& touches) {
    if (touches.empty()) return;
    // Only a touch that begins on the knob starts a drag; moves from elsewhere are ignored.
    if (_pImgHandler->frame().contains(touches.front()->locationInView(this))) _bHandlerGripped = true;
}

void QSSwitch::touchesMoved(const platform::Touches& touches) {
    if (!_bHandlerGripped || touches.empty()) return;
    const double x = std::clamp(touchX(touches), _fMinLimit, _fMaxLimit);
    _pImgHandler->setCenter(QPointF(x, _pImgHandler->center().y()));
    const double middle = bounds().width() / 2;
    // The state flips during the drag, at each crossing: on a track of 60, 30 gives off and 31
    // gives on. Checking the current state avoids a new animation for every move.
    if (_eCurState == On && x <= middle) {
        setSwitch(Off, true);
    } else if (_eCurState == Off && x > middle) {
        setSwitch(On, true);
    }
}

void QSSwitch::touchesEnded(const platform::Touches& touches) {
    // Letting go before setSwitch lets the knob slide to the end of the chosen state.
    _bHandlerGripped = false;
    setSwitch(touchX(touches) > bounds().width() / 2 ? On : Off, true);
}

void QSSwitch::touchesCancelled(const platform::Touches&) { _bHandlerGripped = false; }
