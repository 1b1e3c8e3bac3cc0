/*
 * Slides a centre screen aside to uncover a panel beneath it, and back again on a tap or drag on
 * the strip of the centre that still shows. pushPanel and popPanel change the state and the views,
 * then leave the motion to slideCenter, which moves the centre and the shield over it together.
 * panel_ is set while a panel is up, and side_ and offset_ belong to that panel. For an opening
 * drag the delegate has to push the panel itself, from within sidePanelOpenByPan.
 */
#include "platform/controller/SidePanelController.h"

#include <QPointer>

#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/gesture/TapGestureRecognizer.h"
#include "platform/view/View.h"

namespace platform {

// No view is loaded yet, so this just adopts the child; viewDidLoad puts its view up.
SidePanelController::SidePanelController(ViewController* center) { setCenterController(center); }

void SidePanelController::viewDidLoad() {
    if (center_) {
        View* shown = center_->view();
        shown->setFrame(view()->bounds());
        view()->addSubview(shown);
    }
    pan_ = new PanGestureRecognizer([this](GestureRecognizer* g) { onPan(static_cast<PanGestureRecognizer*>(g)); });
    pan_->setCancelsTouchesInView(true);
    pan_->setMaximumNumberOfTouches(1);
    pan_->setDelegate(this);
    view()->addGestureRecognizer(pan_);
}

// Without a delegate's consent no drag is taken, and a bottom panel cannot be dragged at all.
bool SidePanelController::mayPan(PanelSide side, const View* touched) {
    return side != PanelSide::Bottom && isPanEnabled(side) && delegate_ && delegate_->sidePanelMayPan(this, side, touched);
}

// A drag is the container's only where it can do something with it: otherwise every sideways
// drag on the centre (a brush stroke, a crop frame, a slider) would be taken from the views.
bool SidePanelController::gestureRecognizerShouldReceiveTouch(GestureRecognizer*, Touch* touch) {
    View* touched = touch->view();
    // Kept for gestureRecognizerShouldBegin, which gets no touch but has to ask the delegate again
    // once the direction is known.
    panTouched_ = touched;
    // With a panel up, only touches on the shield count, so drags inside the panel stay with its
    // own views.
    if (panel_) return shield_ && touched && touched->isDescendantOf(shield_) && mayPan(side_, touched);
    return mayPan(PanelSide::Left, touched) || mayPan(PanelSide::Right, touched);
}

bool SidePanelController::gestureRecognizerShouldBegin(GestureRecognizer*) {
    if (panel_) return side_ != PanelSide::Bottom;
    const QPointF moved = pan_->translationInView(view());
    // A drag 12 right and 15 down is refused, as is an exact diagonal. One 15 right and 12 down
    // goes on and asks for the Left panel, since moving the centre right uncovers the left side.
    if (std::abs(moved.x()) <= std::abs(moved.y())) return false;
    return mayPan(moved.x() > 0 ? PanelSide::Left : PanelSide::Right, panTouched_);
}

// The search starts at the parent, so a side panel controller passed in finds the one around it
// and not itself.
SidePanelController* SidePanelController::enclosing(const ViewController* screen) {
    for (ViewController* up = screen ? screen->parentViewController() : nullptr; up; up = up->parentViewController()) {
        if (auto* found = qobject_cast<SidePanelController*>(up)) return found;
    }
    return nullptr;
}

void SidePanelController::setCenterController(ViewController* center) {
    if (!center || center == center_) return;
    ViewController* old = center_;
    center_ = center;
    addChildViewController(center);
    if (isViewLoaded()) {
        View* shown = center->view();
        shown->setFrame(view()->bounds());
        view()->addSubview(shown);
    }
    if (old) {
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        old->removeFromParentViewController();
        // Deferred, because the swap may have been asked for by code of the old centre that is
        // still running.
        old->deleteLater();
    }
    if (delegate_) delegate_->sidePanelDidChangeCenter(this, center);
}

void SidePanelController::setBounces(PanelSide side, bool bounces) { bounces_[index(side)] = bounces; }
bool SidePanelController::bounces(PanelSide side) const { return bounces_[index(side)]; }
void SidePanelController::setPanEnabled(PanelSide side, bool enabled) { panEnabled_[index(side)] = enabled; }
bool SidePanelController::isPanEnabled(PanelSide side) const { return panEnabled_[index(side)]; }

// The offset is the strip of the centre that stays in sight. In a view 320 wide with an offset of
// 60, Left moves the centre point from 160 to 420, which leaves 60 points showing at the right
// edge.
QPointF SidePanelController::openCenter(PanelSide side, double offset) {
    const QRectF area = view()->bounds();
    const QPointF home = area.center();
    switch (side) {
        case PanelSide::Left: return home + QPointF(area.width() - offset, 0);
        case PanelSide::Right: return home - QPointF(area.width() - offset, 0);
        case PanelSide::Bottom: return home - QPointF(0, area.height() - offset);
    }
    return home;
}

// Covers just the area that the centre uncovers: with the same 320 and 60, Left spans 0 to 260 and
// Right 60 to 320.
QRectF SidePanelController::panelFrame(PanelSide side, double offset) {
    const QRectF area = view()->bounds();
    switch (side) {
        case PanelSide::Left: return QRectF(0, 0, area.width() - offset, area.height());
        case PanelSide::Right: return QRectF(offset, 0, area.width() - offset, area.height());
        case PanelSide::Bottom: return QRectF(0, offset, area.width(), area.height() - offset);
    }
    return area;
}

void SidePanelController::slideCenter(const QPointF& target, bool animated, bool bounce, std::function<void()> done) {
    // A pop may release the shield while the push still slides.
    QPointer<View> centre = center_->view();
    QPointer<View> shield = shield_;
    auto place = [centre, shield](const QPointF& at) {
        if (centre) centre->setCenter(at);
        if (shield) shield->setCenter(at);
    };
    if (!animated) {
        place(target);
        if (done) done();
        return;
    }
    // While the screens slide, what lies under the pointer is not what shows there (the model
    // is already at the end): no touch lands until they have settled.
    ++slides_;
    view()->setUserInteractionEnabled(false);
    // Slides can overlap, as when a pop starts during a push: the count goes to 2, and touches
    // come back when the last slide brings it to 0. The caller's done runs even if the controller
    // has gone, so callers guard their own pointers.
    done = [self = QPointer<SidePanelController>(this), done = std::move(done)] {
        if (self && --self->slides_ == 0) self->view()->setUserInteractionEnabled(true);
        if (done) done();
    };
    const QPointF from = centre->center();
    QPointF direction = target - from;
    const double length = std::hypot(direction.x(), direction.y());
    // A slide of no length takes this branch too, which keeps the division by length below from
    // dividing by zero.
    if (!bounce || length <= 0) {
        Animator::shared().animate(kSlideDuration, 0, {AnimationCurve::EaseOut, true}, [=] { place(target); },
                                   [done](bool) {
                                       if (done) done();
                                   });
        return;
    }
    // Direction over length is a unit vector, so the overshoot has the same size whatever the
    // distance and side.
    const QPointF beyond = target + direction / length * kBounceDistance;
    Animator::shared().animate(kSlideDuration, 0, {AnimationCurve::EaseOut, true}, [=] { place(beyond); },
                               [=](bool finished) {
                                   // An interrupted first leg skips the way back, but done must
                                   // still run or slides_ would stay above 0 and touches would
                                   // remain off.
                                   if (!finished) {
                                       if (done) done();
                                       return;
                                   }
                                   Animator::shared().animate(kBounceDuration, 0, {AnimationCurve::EaseInOut, true},
                                                              [=] { place(target); }, [done](bool) {
                                                                  if (done) done();
                                                              });
                               });
}

void SidePanelController::pushPanel(ViewController* panel, PanelSide side, double offset, bool animated, bool fullSize) {
    if (!panel || panel_) {
        // Ownership passes with the call even when it is refused, as when another panel is up: the
        // caller must not use the new panel afterwards.
        MX_TRACE_FAILED();
        delete panel;
        return;
    }
    // Loads the view, so that the centre's view is already a subview when the panel is inserted
    // beneath it.
    view();
    if (delegate_) delegate_->sidePanelWillPush(this, panel);
    panel_ = panel;
    side_ = side;
    offset_ = offset;
    addChildViewController(panel);
    View* shown = panel->view();
    shown->setFrame(fullSize ? view()->bounds() : panelFrame(side, offset));
    view()->insertSubviewBelow(shown, center_->view());

    // Lies over the centre and takes the touches meant for it, so a tap there closes the panel
    // instead of working the screen underneath.
    shield_ = new View(center_->view()->frame());
    auto* tap = new TapGestureRecognizer([this](GestureRecognizer*) { popPanel(true); });
    shield_->addGestureRecognizer(tap);
    view()->insertSubviewAbove(shield_, center_->view());

    QPointer<SidePanelController> self(this);
    QPointer<ViewController> pushed(panel);
    slideCenter(openCenter(side, offset), animated, bounces_[index(side)], [self, pushed] {
        if (self && pushed && self->delegate_) self->delegate_->sidePanelDidPush(self, pushed);
    });
}

void SidePanelController::popPanel(bool animated) {
    if (!panel_) return;
    ViewController* panel = panel_;
    if (delegate_) delegate_->sidePanelWillPop(this, panel);
    // Cleared before the slide, so that a second pop during the animation returns at once.
    panel_ = nullptr;
    View* shield = shield_;
    shield_ = nullptr;
    if (shield) {
        shield->removeFromSuperview();
        shield->deleteLater();
    }
    QPointer<SidePanelController> self(this);
    QPointer<ViewController> popped(panel);
    slideCenter(view()->bounds().center(), animated, false, [self, popped] {
        // The panel stays in place until the centre has covered it again; removing it earlier
        // would bare the background during the slide.
        if (popped) {
            if (popped->isViewLoaded()) popped->view()->removeFromSuperview();
            popped->removeFromParentViewController();
            popped->deleteLater();
        }
        if (self && self->delegate_) self->delegate_->sidePanelDidPop(self);
    });
}

void SidePanelController::onPan(PanGestureRecognizer* pan) {
    const QPointF moved = pan->translationInView(view());
    const QPointF home = view()->bounds().center();
    if (pan->state() == GestureState::Began && !panel_) {
        const PanelSide side = moved.x() > 0 ? PanelSide::Left : PanelSide::Right;
        if (delegate_) delegate_->sidePanelOpenByPan(this, side);
        // The delegate may decline or push another side; the drag then moves nothing.
        if (!panel_ || side_ != side) return;
        // Pushed open at once: the centre starts closed and follows the finger from there.
        slideCenter(home, false, false, {});
        panOpening_ = true;
    }
    if (!panel_ || side_ == PanelSide::Bottom) return;
    const QPointF open = openCenter(side_, offset_);
    // The span is signed, 260 for Left and -260 for Right in the example of 320 and 60, so one
    // formula serves both sides. It is 0 when the offset equals the width, and there is then
    // nothing to drag.
    const double span = open.x() - home.x();
    if (span == 0) return;
    const double start = panOpening_ ? 0 : 1;
    // Opening counts up from 0 and closing down from 1. With a span of 260, a drag of 130 opens
    // halfway to 0.5, while a drag of -65 on an open panel gives 0.75.
    const double progress = std::clamp(start + moved.x() / span, 0.0, 1.0);
    if (pan->state() == GestureState::Changed || pan->state() == GestureState::Began) {
        slideCenter(home + QPointF(span * progress, 0), false, false, {});
    } else if (pan->state() == GestureState::Ended || pan->state() == GestureState::Cancelled) {
        panOpening_ = false;
        // Half open or more settles open, less closes. A cancelled drag is settled in the same
        // way, so the centre does not stay stranded in between.
        if (progress >= 0.5) {
            slideCenter(open, true, false, {});
        } else {
            popPanel(true);
        }
    }
}
}  // namespace platform
