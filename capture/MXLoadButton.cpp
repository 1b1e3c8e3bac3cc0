/*
 * Stacks a red disc, a hidden grey disc and a two-line label, and turns a released touch into a
 * growing scale animation. The delegate hears when the opening starts, when it has run to its end
 * and, after backToNormal, when the button is small again. Touches are off from the end of the
 * opening to the end of the shrinking, so the owner must call backToNormal to make the button
 * usable again.
 */
#include "capture/MXLoadButton.h"

#include <QPointer>

#include "capture/HomeButtonColors.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButtonDelegate.h"
#include "ui/QSLabel.h"

using platform::AnimationCurve;
using platform::Animator;
using platform::BundleImages;
using platform::ImageView;

MXLoadButton::MXLoadButton(const QRectF& frame) : QSButton(frame) {
    // An empty frame has no size to lay the discs out in, so building is left to awakeFromLayout,
    // whose null check keeps the subviews from being added twice.
    if (!frame.isEmpty()) initViews();
}

void MXLoadButton::awakeFromLayout() {
    QSButton::awakeFromLayout();
    if (!_pCircleRed) initViews();
}

void MXLoadButton::initViews() {
    setBackgroundColor(Qt::transparent);
    const QRectF whole(QPointF(0, 0), bounds().size());
    _pCircleRed = new ImageView(whole);
    _pCircleRed->setImage(BundleImages::named("btn_circle_red_big.png"));
    addSubview(_pCircleRed);
    _pCircleGray = new ImageView(whole);
    _pCircleGray->setImage(BundleImages::named("btn_circle_gray_big.png"));
    _pCircleGray->setAlpha(0);
    _pCircleGray->setHidden(true);
    addSubview(_pCircleGray);

    _pTextView = new platform::View(whole);
    _pTextView->setUserInteractionEnabled(false);
    auto* label = new QSLabel(whole);
    label->setNumberOfLines(2);
    label->setText("LOAD\nDRAFT");
    label->setTextColor(HomeButtonColors::violet());
    label->setTextAlignment(Qt::AlignHCenter);
    if (QSDeviceInfo::isPad()) label->setFont(platform::Font("DINEngschriftStd", 25));
    _pTextView->addSubview(label);
    addSubview(_pTextView);
}

void MXLoadButton::setScale(double scale) { setTransform(QTransform::fromScale(scale, scale)); }

void MXLoadButton::touchesBegan(const platform::Touches&) {
    // Brought forward so that the growing disc covers its sibling views instead of sliding under
    // them.
    if (superview()) superview()->bringSubviewToFront(this);
    if (bounce()) animateScale(0.2, 0, AnimationCurve::EaseIn, kBounceScale);
}

void MXLoadButton::touchesMoved(const platform::Touches&) {}

void MXLoadButton::touchesEnded(const platform::Touches&) {
    if (_delegate) _delegate->buttonAnimationWillStart(this);
    // The label is a subview and would be scaled up with the disc, so it is hidden until
    // backToNormal has finished.
    if (_pTextView) _pTextView->setHidden(true);
    const double open = QSDeviceInfo::isPad() ? kOpenScalePad : kOpenScalePhone;
    QPointer<MXLoadButton> self(this);
    Animator::shared().animate(kOpenSeconds, 0, {AnimationCurve::EaseIn, false}, [&] { setScale(open); },
                               [self](bool finished) {
                                   // Shrunk back before it opened: nothing to open.
                                   if (!self || !finished) return;
                                   self->setUserInteractionEnabled(false);
                                   if (self->_delegate) self->_delegate->buttonAnimationDidDone(self);
                               });
}

void MXLoadButton::touchesCancelled(const platform::Touches& touches) {
    // The running animation is dropped first, then the scale jumps straight to 1 without a new
    // one.
    Animator::shared().removeAllAnimations(this);
    Animator::shared().performWithoutAnimation([this] { setScale(1.0); });
    platform::Button::touchesCancelled(touches);
}

void MXLoadButton::backToNormal() {
    QPointer<MXLoadButton> self(this);
    Animator::shared().animate(kOpenSeconds, 0, {AnimationCurve::EaseOut, false}, [&] { setScale(1.0); },
                               [self](bool) {
                                   // The finished flag is ignored, so an interrupted shrink still
                                   // restores the label and touches. The delegate is told last,
                                   // when the button can be pressed again.
                                   if (!self) return;
                                   if (self->_pTextView) self->_pTextView->setHidden(false);
                                   self->setUserInteractionEnabled(true);
                                   if (self->_delegate) self->_delegate->buttonAnimationDismissFinish();
                               });
}
