/*
 * Moves the timer pad's views between their layouts and writes its two numbers. The layouts use
 * the bound views without testing them, so bind and a successful isComplete come first, and on
 * tablets keepOriginFrame has to run before the first layout. The open tablet layout is rebuilt
 * from that kept frame, while the collapsed one is worked out from the current frame. The mode is
 * not stored here: the caller passes it in.
 */
#include "capture/CameraTimerPad.h"

#include <QPointer>

#include "platform/anim/Animator.h"
#include "platform/layout/Outlets.h"
#include "platform/view/View.h"
#include "ui/QSAnimation.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

using platform::Animator;
using platform::AnimationCurve;
using platform::View;

namespace {

constexpr double kTabLabelX = 50;
constexpr double kOnOffX = 149;
constexpr double kTailX = 130;
constexpr double kPopStartScale = 0.1;

void moveCenterX(View* view, double dx) { view->setCenter(view->center() + QPointF(dx, 0)); }

void setOriginX(View* view, double x) {
    QRectF frame = view->frame();
    frame.moveLeft(x);
    view->setFrame(frame);
}

// Both cases run the same changes, so the end state does not depend on whether the move is
// animated.
void runAnimated(bool animated, double seconds, const std::function<void()>& changes) {
    if (animated) {
        Animator::shared().animate(seconds, 0, {AnimationCurve::EaseOut, false}, changes);
    } else {
        changes();
    }
}

}  // namespace

void CameraTimerPad::bind(platform::Outlets& outlets) {
    outlets.bind("_pTimerView", &_pTimerView);
    outlets.bind("_pBtnTimerPadOnOff", &_pBtnTimerPadOnOff);
    outlets.bind("_pViewOptionHide", &_pViewOptionHide);
    outlets.bind("_pViewOptionShow", &_pViewOptionShow);
    outlets.bind("_pLbTimerPadMaxShotNum", &_pLbTimerPadMaxShotNum);
    outlets.bind("_pLbTimerPadInterval", &_pLbTimerPadInterval);
    outlets.bind("_pTimerContainer", &_pTimerContainer);
    outlets.bind("_pTimerContents", &_pTimerContents);
    outlets.bind("_pTimerOnOff", &_pTimerOnOff);
    outlets.bind("_pTimerTail", &_pTimerTail);
    outlets.bind("_pLbShowOption", &_pLbShowOption);
}

bool CameraTimerPad::isComplete(bool tablet) const {
    const bool common = _pTimerView && _pBtnTimerPadOnOff && _pViewOptionHide && _pViewOptionShow &&
                        _pLbTimerPadMaxShotNum && _pLbTimerPadInterval;
    if (!tablet) return common;
    return common && _pTimerContainer && _pTimerContents && _pTimerOnOff && _pTimerTail && _pLbShowOption;
}

void CameraTimerPad::keepOriginFrame() { _rectOriginTimerPad = _pTimerView->frame(); }

void CameraTimerPad::layoutPhone(View* host, View* takenCount, bool open, int mode, bool animated) {
    runAnimated(animated, kPhoneSlideSeconds, [=] {
        const double height = host->bounds().height();
        const double padHeight = _pTimerView->bounds().height();
        // Starts with the pad just below the edge. With a host 568 high, a pad of 200 and a toggle
        // of 40, the centre is 668 when hidden, 468 when open and 628 when collapsed, which leaves
        // just the toggle's height in sight.
        double padY = height + padHeight / 2;
        if (mode != 0) padY = open ? height - padHeight / 2 : padY - _pBtnTimerPadOnOff->bounds().height();
        _pTimerView->setCenter(QPointF(_pTimerView->center().x(), padY));
        const double countHalf = takenCount->bounds().height() / 2;
        // The count rides on the pad's top edge, or on the host's bottom edge in mode 0. With the
        // pad's centre at 468 and a count 30 high, its centre is 368 - 15 - 10 = 343.
        const double countBottom = mode != 0 ? padY - padHeight / 2 : height;
        takenCount->setCenter(QPointF(takenCount->center().x(), countBottom - countHalf - kTakenCountGap));
    });
}

void CameraTimerPad::layoutTablet(bool open, int mode, int previousMode, bool animated) {
    const int generation = ++tabletLayoutGeneration_;
    if (mode != 0) {
        runAnimated(animated, kTabletSeconds, [this, open] {
            if (open) {
                resetTimerPadforiPAD();
            } else {
                collapseTabletPad();
            }
        });
        if (previousMode == 0) {
            _pTimerView->setHidden(false);
            // Opening clears the transform, so the small start scale has to be set after the
            // layout.
            _pTimerView->setTransform(QTransform::fromScale(kPopStartScale, kPopStartScale));
            QSAnimation::animationPopWithBounce(_pTimerView);
        }
        return;
    }
    if (!animated) {
        _pTimerView->setHidden(true);
        // The hidden box is put back to its open layout, so a collapsed state does not carry over
        // to its next showing.
        resetTimerPadforiPAD();
        return;
    }
    QPointer<View> pad(_pTimerView);
    QSAnimation::animationDismissWithBounce(_pTimerView, [this, pad, generation] {
        // The view is tested first, so no member is read through this once the view is gone.
        if (!pad || generation != tabletLayoutGeneration_) return;
        pad->setHidden(true);
        resetTimerPadforiPAD();
    });
}

void CameraTimerPad::resetTimerPadforiPAD() {
    const QRectF origin = _rectOriginTimerPad;
    // The scale left by a bounce is cleared first, so that the frame is given to an unscaled view.
    _pTimerView->setTransform(QTransform());
    _pTimerView->setFrame(origin);
    _pTimerContainer->setFrame(QRectF(_pTimerContainer->frame().topLeft(), QSizeF(origin.width() - 2, origin.height() - 2)));
    setOriginX(_pLbShowOption, kTabLabelX);
    setOriginX(_pTimerOnOff, kOnOffX);
    // The target is in the superview's coordinates and the tail in the box's. With the box at x =
    // 400, a target of 520 and a tail 20 wide, the tail starts at 520 - 400 - 10 = 110.
    const double tailX = tailTargetX_ ? *tailTargetX_ - origin.x() - _pTimerTail->bounds().width() / 2 : kTailX;
    _pTimerTail->setFrame(QRectF(QPointF(tailX, origin.height() - 1), _pTimerTail->bounds().size()));
    showTabLabel(false);
}

void CameraTimerPad::collapseTabletPad() {
    const QRectF frame = _pTimerView->frame();
    // A box 290 wide gives a shift of 140: the box moves right by 140 and its parts move left by
    // 140 inside it, so on screen they stay put. Collapsing again gives a shift of 0 and moves
    // nothing.
    const double shift = frame.width() - kCollapsedWidth;
    // The bottom-right corner stays where it is.
    _pTimerView->setFrame(QRectF(frame.x() + shift, frame.bottom() - kCollapsedHeight, kCollapsedWidth, kCollapsedHeight));
    _pTimerContainer->setFrame(QRectF(_pTimerContainer->frame().topLeft(), QSizeF(kCollapsedWidth - 2, kCollapsedHeight - 2)));
    _pTimerTail->setFrame(QRectF(QPointF(_pTimerTail->frame().x() - shift, kCollapsedHeight - 1), _pTimerTail->bounds().size()));
    moveCenterX(_pTimerOnOff, -shift);
    moveCenterX(_pLbShowOption, -shift);
    showTabLabel(true);
}

void CameraTimerPad::showTabLabel(bool tab) {
    _pLbShowOption->setAlpha(tab ? 1 : 0);
    _pLbShowOption->setHidden(!tab);
    _pTimerContents->setAlpha(tab ? 0 : 1);
    _pTimerContents->setHidden(tab);
}

void CameraTimerPad::showToggleFaces(bool open) {
    _pViewOptionHide->setHidden(!open);
    _pViewOptionShow->setHidden(open);
}

void CameraTimerPad::showMaxShot(int shots) { _pLbTimerPadMaxShotNum->setText(QString::number(shots)); }

void CameraTimerPad::showInterval(int seconds) { _pLbTimerPadInterval->setText(QString::number(seconds)); }
