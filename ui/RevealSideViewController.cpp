/*
 * Slides the root screen's view aside to uncover a panel placed behind it, and back again to
 * dismiss that panel. Push and pop both go through slideRoot, whose completion callback sends the
 * delegate's "did" call and, on a pop, disposes of the panel. The view must exist before either,
 * since its bounds drive the geometry.
 */
#include "ui/RevealSideViewController.h"

#include "platform/DeviceProfile.h"
#include "platform/anim/Animator.h"
#include "platform/view/View.h"

RevealSideViewController::RevealSideViewController(platform::ViewController* root) : root_(root) {
    addChildViewController(root_);
}

void RevealSideViewController::loadView() {
    const QRectF screen = platform::DeviceProfile::current().screenBounds();
    auto* container = new platform::View(screen);
    setView(container);
    platform::View* content = root_->view();
    content->setFrame(screen);
    container->addSubview(content);
}

QPointF RevealSideViewController::revealedCenter(RevealSideDirection direction, double offset) {
    const QRectF screen = view()->bounds();
    const QPointF home = screen.center();
    switch (direction) {
        // The root moves by the panel's width: 320 wide with offset 60 shifts the center from 160
        // to 420, leaving the root's left 60 points visible beside a panel spanning 0 to 260.
        case RevealSideDirection::Left: return home + QPointF(screen.width() - offset, 0);
        case RevealSideDirection::Right: return home - QPointF(screen.width() - offset, 0);
        case RevealSideDirection::Bottom: return home - QPointF(0, screen.height() - offset);
    }
    return home;
}

QRectF RevealSideViewController::panelFrame(RevealSideDirection direction, double offset) {
    const QRectF screen = view()->bounds();
    switch (direction) {
        case RevealSideDirection::Left: return QRectF(0, 0, screen.width() - offset, screen.height());
        case RevealSideDirection::Right: return QRectF(offset, 0, screen.width() - offset, screen.height());
        case RevealSideDirection::Bottom: return QRectF(0, offset, screen.width(), screen.height() - offset);
    }
    return screen;
}

// Without animation, done runs before this returns, so callers must finish their setup first.
void RevealSideViewController::slideRoot(const QPointF& center, bool animated, std::function<void()> done) {
    platform::View* content = root_->view();
    if (!animated) {
        content->setCenter(center);
        done();
        return;
    }
    platform::Animator::shared().animate(
        kSlideDuration, 0, {platform::AnimationCurve::EaseOut, true}, [content, center] { content->setCenter(center); },
        [done](bool) { done(); });
}

void RevealSideViewController::pushViewController(platform::ViewController* panel, RevealSideDirection direction,
                                                  double offset, bool animated) {
    // A refused push returns before the delegate hears of it or the panel gains a parent.
    if (!panel || side_) return;  // one panel at a time
    side_ = panel;
    direction_ = direction;
    addChildViewController(panel);
    if (delegate_) delegate_->willPushController(panel);
    platform::View* panelView = panel->view();
    panelView->setFrame(panelFrame(direction, offset));
    // Index 0 puts the panel beneath the root view, so the slide uncovers it.
    view()->insertSubview(panelView, 0);
    QPointer<platform::ViewController> pushed(panel);
    slideRoot(revealedCenter(direction, offset), animated, [this, pushed] {
        if (pushed && delegate_) delegate_->didPushController(pushed);
    });
}

void RevealSideViewController::popViewControllerAnimated(bool animated) {
    if (!side_) return;
    QPointer<platform::ViewController> panel = side_;
    // Cleared before the slide, so a second pop during the animation does nothing; the callback
    // keeps its own guarded pointer to the panel.
    side_ = nullptr;
    if (delegate_) delegate_->willPopToController(root_);
    slideRoot(view()->bounds().center(), animated, [this, panel] {
        // The pointer turns null if the panel was destroyed mid-slide; the delegate is still told.
        if (panel) {
            panel->view()->removeFromSuperview();
            panel->removeFromParentViewController();
            panel->deleteLater();
        }
        if (delegate_) delegate_->didPopToController(root_);
    });
}
