#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "platform/controller/ViewController.h"

namespace platform {

// A stack of screens, the top one shown. Push and pop with the platform's own slide (0.35 s)
// when animated; a caller that wants its own look adds a transition to view() and pushes
// without animation. The stack owns its screens; a popped screen is deleted once it is off
// the screen.
//
//   auto* navigation = new NavigationController(new Home);
//   navigation->pushViewController(new Make, false);
class NavigationController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.35;

    explicit NavigationController(ViewController* root);
    // Screens still sliding out go with the stack.
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    void popViewController(bool animated);
    void popToRootViewController(bool animated);
    void popToViewController(ViewController* controller, bool animated);

    ViewController* topViewController() const;
    const std::vector<ViewController*>& viewControllers() const { return stack_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool /*animated*/ = false) { barHidden_ = hidden; }
    // Whether the last change of the shown screen used the platform's own animation.
    bool lastChangeWasAnimated() const { return lastAnimated_; }
    // Told after each change of the shown screen.
    void setDidShow(std::function<void(ViewController*)> didShow) { didShow_ = std::move(didShow); }

    void viewDidLoad() override;

private:
    void show(ViewController* from, ViewController* to, bool animated, bool forward,
              std::vector<ViewController*> leaving);

    std::vector<ViewController*> stack_;
    // Popped screens whose slide has not ended yet: owned here until it does.
    std::vector<QPointer<ViewController>> leaving_;
    bool barHidden_ = false;
    bool lastAnimated_ = false;
    std::function<void(ViewController*)> didShow_;
};

}  // namespace platform
