/*
 * Keeps a stack of child screens and shows the view of the top one in a single container. Push and
 * the pops edit stack_ first and then hand over to show, which swaps the views at once but holds
 * back the end of the appearance calls and the deletion of popped screens until the slide's time
 * is over. Until then leaving_ lists those screens, so that the destructor can still delete them.
 */
#include "platform/controller/NavigationController.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/anim/Transition.h"
#include "platform/view/View.h"

namespace platform {

NavigationController::NavigationController(ViewController* root) {
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
    }
}

// Pushes made before the view was loaded changed only the stack, so whatever is on top by now is
// attached here.
void NavigationController::viewDidLoad() {
    if (ViewController* top = topViewController()) {
        View* shown = top->view();
        shown->setFrame(view()->bounds());
        view()->addSubview(shown);
    }
}

// The list is moved to a local first, and QPointers skip screens that are already gone. A finish
// that is still scheduled then finds null pointers and does nothing to them.
NavigationController::~NavigationController() {
    const std::vector<QPointer<ViewController>> leaving = std::move(leaving_);
    for (const QPointer<ViewController>& gone : leaving) delete gone.data();
}

ViewController* NavigationController::topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (!controller || controller->parentViewController() == this) {
        MX_TRACE_FAILED();
        return;
    }
    ViewController* from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    show(from, controller, animated, true, {});
}

void NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return;
    ViewController* from = stack_.back();
    stack_.pop_back();
    show(from, stack_.back(), animated, false, {from});
}

void NavigationController::popToRootViewController(bool animated) {
    if (stack_.size() < 2) return;
    popToViewController(stack_.front(), animated);
}

void NavigationController::popToViewController(ViewController* controller, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // Nothing to do for a controller that is not on the stack or is already on top. From A, B, C,
    // D, a pop to B makes C and D leave, with D as the screen that slides out.
    if (it == stack_.end() || it + 1 == stack_.end()) return;
    ViewController* from = stack_.back();
    std::vector<ViewController*> leaving(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    show(from, controller, animated, false, leaving);
}

void NavigationController::show(ViewController* from, ViewController* to, bool animated, bool forward,
                                std::vector<ViewController*> leaving) {
    lastAnimated_ = animated;
    // Without a loaded view there is nothing to slide, and the didShow callback is not told.
    if (!isViewLoaded()) {
        for (ViewController* gone : leaving) {
            gone->removeFromParentViewController();
            gone->deleteLater();
        }
        return;
    }
    View* container = view();
    View* shown = to->view();  // loaded before it is told it will appear
    if (animated) {
        Transition slide;
        slide.type = TransitionType::Push;
        slide.direction = forward ? TransitionDirection::FromRight : TransitionDirection::FromLeft;
        slide.duration = kSlideDuration;
        slide.curve = AnimationCurve::EaseInOut;
        container->addTransition(slide, QStringLiteral("navigation"));
    }
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    shown->setFrame(container->bounds());
    container->addSubview(shown);
    if (from && from != to && from->isViewLoaded()) from->view()->removeFromSuperview();
    std::vector<QPointer<ViewController>> leavingAlive;
    for (ViewController* gone : leaving) {
        gone->removeFromParentViewController();
        leavingAlive.emplace_back(gone);
        leaving_.emplace_back(gone);
    }

    QPointer<NavigationController> self(this);
    QPointer<ViewController> fromAlive(from), toAlive(to);
    // Everything is held weakly, since the stack or a screen may be destroyed before the slide
    // ends.
    auto finish = [self, fromAlive, toAlive, leavingAlive]() {
        if (fromAlive) fromAlive->endAppearanceTransition();
        if (toAlive) toAlive->endAppearanceTransition();
        for (const QPointer<ViewController>& gone : leavingAlive) {
            // If the screen has died meanwhile, both pointers compare as null and its stale entry
            // still goes.
            if (self) std::erase(self->leaving_, gone);
            if (gone) gone->deleteLater();
        }
        if (self && self->didShow_ && toAlive) self->didShow_(toAlive);
    };
    if (animated) {
        Clock::shared().schedule(kSlideDuration, finish);
    } else {
        // Runs before show returns, so didShow is called inside the push or pop itself.
        finish();
    }
}

}  // namespace platform
