/*
 * Changes screens in two ways. Stack changes put a push transition on the navigation view and then
 * push or pop without the controller's own animation. Child screens are slid by their centres
 * between a place just past the parent's right edge and one flush with it. A null controller that
 * a call needs makes it return without running any completion.
 */
#include "ui/QSTransitionController.h"

#include <QPointer>

#include "platform/anim/Animator.h"
#include "platform/controller/NavigationController.h"
#include "platform/view/View.h"

using platform::Animator;
using platform::NavigationController;
using platform::ViewController;

void QSTransitionController::addPushTransition(NavigationController* navigation,
                                               platform::TransitionDirection direction) {
    platform::Transition push;
    push.type = platform::TransitionType::Push;
    push.direction = direction;
    push.duration = kDuration;
    push.curve = platform::AnimationCurve::EaseIn;
    navigation->view()->addTransition(push, kTransitionKey);
}

void QSTransitionController::transitionViewControllerPush(NavigationController* navigation, ViewController*,
                                                          ViewController* to,
                                                          platform::TransitionDirection direction) {
    if (!navigation || !to) return;
    // Added before the stack changes, so that it covers the change; the false below keeps a second
    // animation from running with it.
    addPushTransition(navigation, direction);
    navigation->pushViewController(to, false);
}

void QSTransitionController::transitionViewControllerPop(NavigationController* navigation,
                                                         platform::TransitionDirection direction) {
    if (!navigation) return;
    addPushTransition(navigation, direction);
    navigation->popViewController(false);
}

void QSTransitionController::transitionViewControllerPopAll(NavigationController* navigation) {
    if (navigation) navigation->popToRootViewController(true);
}

// With a parent 400 wide and a child 300 wide, the centre goes from 550, just out of sight, to
// 250, where the right edges meet.
void QSTransitionController::transitionViewControllerAddFrom(ViewController* parent, ViewController* child,
                                                             Block completion) {
    if (!parent || !child) return;
    platform::View* parentView = parent->view();
    platform::View* childView = child->view();
    parentView->addSubview(childView);
    parent->addChildViewController(child);
    const double parentWidth = parentView->bounds().width();
    const double halfWidth = childView->bounds().width() / 2;
    const double y = childView->center().y();
    // Placed without animation, so the slide starts beyond the edge even inside a caller's
    // animation block.
    Animator::shared().performWithoutAnimation([&] { childView->setCenter(QPointF(parentWidth + halfWidth, y)); });
    // The block captures locals by reference, so it has to run before this method returns.
    Animator::shared().animate(
        kDuration, [&] { childView->setCenter(QPointF(parentWidth - halfWidth, y)); },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}

void QSTransitionController::transitionViewControllerRemove(ViewController* child, Block completion) {
    if (!child) return;
    ViewController* parent = child->parentViewController();
    if (!parent) {
        // Already removed (or never added): nothing to slide and nothing to remove twice.
        if (completion) completion();
        if (child->isViewLoaded()) child->view()->removeFromSuperview();
        return;
    }
    platform::View* childView = child->view();
    const double target = parent->view()->bounds().width() + childView->bounds().width() / 2;
    const double y = childView->center().y();
    // The child may be destroyed during the slide or by the completion, so it is checked again
    // after the completion has run.
    QPointer<ViewController> leaving(child);
    Animator::shared().animate(
        kDuration, [&] { childView->setCenter(QPointF(target, y)); },
        [leaving, completion = std::move(completion)](bool) {
            if (completion) completion();
            // When two removals overlap, the first to finish detaches the child and the second
            // stops here.
            if (!leaving || !leaving->parentViewController()) return;
            leaving->view()->removeFromSuperview();
            leaving->removeFromParentViewController();
            // Deletion waits for the event loop, so code of the child still on the call stack can
            // finish.
            leaving->deleteLater();
        });
}
