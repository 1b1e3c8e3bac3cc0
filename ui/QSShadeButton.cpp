/*
 * Lays a black view over a button, fading it in on press and out on release. Each touch handler
 * changes the shade and then hands the touches to the base class, so the button's own handling
 * still runs. Objects built without the shade go straight to the base class.
 */
#include "ui/QSShadeButton.h"

#include <QPointer>

#include "platform/anim/Animator.h"

using platform::AnimationCurve;
using platform::Animator;

QSShadeButton::QSShadeButton(const QRectF& frame) : QSButton(frame) { initViews(); }

void QSShadeButton::initViews() {
    _pBlackView = new platform::View(QRectF(QPointF(0, 0), bounds().size()));
    _pBlackView->setBackgroundColor(Qt::black);
    _pBlackView->setAlpha(0);
    _pBlackView->setHidden(true);
    // The shade lies on top and would otherwise take the touches meant for the button.
    _pBlackView->setUserInteractionEnabled(false);
    addSubview(_pBlackView);
    setBounce(false);
}

void QSShadeButton::layoutSubviews() {
    QSButton::layoutSubviews();
    // A button laid out from an interface file gets its size after construction.
    if (_pBlackView) {
        _pBlackView->setFrame(QRectF(QPointF(0, 0), bounds().size()));
        // Subviews added after the shade would otherwise stay undarkened above it.
        bringSubviewToFront(_pBlackView);
    }
}

void QSShadeButton::touchesBegan(const platform::Touches& touches) {
    if (!_pBlackView) return QSButton::touchesBegan(touches);
    // Ends a fade-out left from the previous press, so its completion does not hide the shade
    // again.
    Animator::shared().removeAllAnimations(_pBlackView);
    _pBlackView->setAlpha(0);
    _pBlackView->setHidden(false);
    Animator::shared().animate(0.3, 0, {AnimationCurve::EaseOut, false}, [this] { _pBlackView->setAlpha(kPressedShade); });
    QSButton::touchesBegan(touches);
}

void QSShadeButton::touchesEnded(const platform::Touches& touches) {
    if (!_pBlackView) return QSButton::touchesEnded(touches);
    QPointer<platform::View> shade(_pBlackView);
    Animator::shared().animate(
        0.3, 0, {AnimationCurve::EaseIn, false}, [this] { _pBlackView->setAlpha(0); },
        [shade](bool finished) {
            // A new press during the fade keeps the shade showing.
            if (shade && finished) shade->setHidden(true);
        });
    QSButton::touchesEnded(touches);
}

void QSShadeButton::touchesCancelled(const platform::Touches& touches) {
    if (!_pBlackView) return QSButton::touchesCancelled(touches);
    // A cancelled press clears the shade at once, without the fade a release gets.
    Animator::shared().removeAllAnimations(_pBlackView);
    _pBlackView->setAlpha(0);
    _pBlackView->setHidden(true);
    QSButton::touchesCancelled(touches);
}
