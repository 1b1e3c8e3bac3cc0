/*
 * Loads a screen's root view on demand, links screens to parents and presenters, and steps each
 * through its appearance states. The first call of view() runs loadView(), falls back to a plain
 * view, then calls viewDidLoad(). Presenting and dismissing start both screens' appearance changes
 * before the slide and finish them after it, while a plain move in or out of a window does both
 * halves at once. Parent, child and modal links are raw pointers held at both ends, so code that
 * changes one end has to change the other.
 */
#include "platform/controller/ViewController.h"

#include <algorithm>

#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
constexpr double kModalDuration = 0.3;
}

ViewController::ViewController(const QString& layoutName) : layoutName_(layoutName) {}

ViewController::~ViewController() {
    if (presented_) {
        delete presented_;
        presented_ = nullptr;
    }
    // Clears the presenter's pointer so that it neither keeps a dangling one nor deletes this
    // screen a second time.
    if (presenting_) presenting_->presented_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    const std::vector<ViewController*> children = children_;
    // Walks a copy, and clears parent_ before the delete so that the child's destructor does not
    // erase itself from the list of a parent being destroyed.
    for (ViewController* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
    if (View* view = view_.data()) {
        view->setController(nullptr);
        view->removeFromSuperview();
        delete view;
    }
}

View* ViewController::view() {
    // The flag stops recursion: a view() call made while loadView() runs returns what is set so
    // far, possibly null. It is cleared before viewDidLoad(), which therefore sees the finished
    // view. If the view is destroyed later, the next call loads a new one and viewDidLoad() runs
    // again.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(new View(DeviceProfile::current().screenBounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_.data();
}

// The previous view is only unlinked, not deleted.
void ViewController::setView(View* view) {
    if (view_ == view) return;
    if (view_) view_->setController(nullptr);
    view_ = view;
    if (view) view->setController(this);
}

void ViewController::loadView() {
    if (layoutName_.isEmpty()) return;
    Outlets outlets;
    // Outlets must be bound before loading, because the loader receives them. A failed load leaves
    // view_ null, and view() then supplies the plain one.
    bindOutlets(outlets);
    View* root = LayoutLoader::load(layoutName_, outlets);
    if (!root) {
        MX_TRACE_FAILED();
        return;
    }
    setView(root);
    // Comes after setView(), so view() already returns this root when the loaded views are
    // awakened.
    LayoutLoader::awake(root);
}

void ViewController::addChildViewController(ViewController* child) {
    if (!child || child == this || child->parent_ == this) return;
    child->willMoveToParentViewController(this);
    // A child moving from another parent hears four calls: will move to the new parent, will move
    // to null, did move to null, did move to the new parent.
    if (child->parent_) child->removeFromParentViewController();
    child->parent_ = this;
    children_.push_back(child);
    child->didMoveToParentViewController(this);
}

void ViewController::removeFromParentViewController() {
    if (!parent_) return;
    // The parent is still reachable during this call and already gone in the matching did-move
    // call.
    willMoveToParentViewController(nullptr);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
    for (ViewController* c = parent_; c; c = c->parent_) {
        if (auto* navigation = dynamic_cast<NavigationController*>(c)) return navigation;
    }
    return nullptr;
}

// Reads view_ directly, so asking for the window does not force the view to load.
Window* ViewController::hostWindow() const {
    if (view_ && view_->window()) return view_->window();
    return Window::keyWindow();
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion) {
    Window* window = hostWindow();
    // A refused presentation takes no ownership of the controller and does not call the
    // completion.
    if (!controller || presented_ || !window) {
        MX_TRACE_FAILED();
        return;
    }
    presented_ = controller;
    controller->presenting_ = this;
    View* shown = controller->view();
    const QRectF bounds = window->bounds();
    shown->setFrame(bounds);
    // Both transitions begin before the view joins the window: viewDidMoveToWindow() ignores a
    // screen that is already Appearing, so viewDidAppear() waits for finish.
    beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->view()->addSubview(shown);
    // While it slides in, the screen is hit where it will settle, not where it is drawn: a
    // second click of a double click would press whatever lies there (Send of a composer).
    const bool touchable = shown->isUserInteractionEnabled();
    auto finish = [this, controller, shown, touchable, completion = std::move(completion)](bool) {
        shown->setUserInteractionEnabled(touchable);
        controller->endAppearanceTransition();
        endAppearanceTransition();
        if (completion) completion();
    };
    if (!animated) return finish(true);
    shown->setUserInteractionEnabled(false);
    // Starts just below the window: with a height of 800 the centre is at 1200, which puts the top
    // edge at 800, and the slide brings the centre up to 400.
    shown->setCenter(QPointF(bounds.center().x(), bounds.height() * 1.5));
    Animator::shared().animate(kModalDuration, 0, {AnimationCurve::EaseInOut, false},
                               [shown, bounds] { shown->setCenter(bounds.center()); }, finish);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // Sent to the presented screen, it is passed to the one presenting it.
    if (!presented_ && presenting_) return presenting_->dismissViewController(animated, std::move(completion));
    ViewController* controller = presented_;
    if (!controller) return;
    View* shown = controller->view();
    controller->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
    auto finish = [this, controller, completion = std::move(completion)](bool) {
        // Two dismissals can overlap, for instance a second call during the slide. The first to
        // finish clears presented_, and the other stops here without calling its completion.
        if (presented_ != controller) return;
        presented_ = nullptr;
        controller->presenting_ = nullptr;
        controller->view()->removeFromSuperview();
        controller->endAppearanceTransition();
        endAppearanceTransition();
        // Deletion waits for the event loop, since the dismissal may have been called from the
        // dismissed screen's own code.
        controller->deleteLater();
        if (completion) completion();
    };
    if (!animated) return finish(true);
    const QRectF bounds = shown->superview() ? shown->superview()->bounds() : shown->bounds();
    Animator::shared().animate(kModalDuration, 0, {AnimationCurve::EaseInOut, true},
                               [shown, bounds] { shown->setCenter(QPointF(bounds.center().x(), bounds.height() * 1.5)); },
                               finish);
}

// A change may reverse midway: Appearing can turn to Disappearing, so viewWillDisappear() may come
// without a viewDidAppear() before it. Repeating the current direction makes no further call, but
// still updates the animated flag reported at the end.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    appearanceAnimated_ = animated;
    if (appearing && (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)) {
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else if (!appearing && (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)) {
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
}

// Reacts only in the two settled states, leaving a transition under way to whoever began it.
void ViewController::viewDidMoveToWindow(Window* window) {
    if (window && appearance_ == Appearance::Disappeared) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    } else if (!window && appearance_ == Appearance::Appeared) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

void ViewController::viewWasDestroyed(View* view) {
    // The comparison keeps the current view when the one destroyed had already been replaced.
    if (view_ == view) view_ = nullptr;
}

}  // namespace platform
