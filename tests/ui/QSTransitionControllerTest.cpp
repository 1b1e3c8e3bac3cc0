/*
 * Checks the helpers of QSTransitionController for navigation stacks and for child controllers
 * that slide in and out. A push or pop changes the stack without the platform's animation and puts
 * a transition on the navigation view instead, while popping everything uses the platform's own. A
 * child is attached first and then slides in for half a second; on the way out the block runs
 * before the child is detached and released.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "platform/anim/TransitionRunner.h"
#include "platform/controller/NavigationController.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "ui/QSTransitionController.h"

using platform::NavigationController;
using platform::TransitionDirection;
using platform::TransitionRunner;
using platform::ViewController;
using platform::View;

namespace {

class Screen : public ViewController {
public:
    explicit Screen(double width = 320) : width_(width) {}
    // The view is 200 high and starts at 40, so its centre is at y 140 for each width.
    void loadView() override { setView(new View(QRectF(0, 40, width_, 200))); }

private:
    double width_;
};

class Transitions : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        home = new Screen;
        navigation = new NavigationController(home);
        window->setRootViewController(navigation);
    }
    // A controller handed to deleteLater stays alive until its event is delivered. No event loop
    // runs in these tests, so the deletion has to be delivered by hand.
    void releaseDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    Screen* home = nullptr;
    NavigationController* navigation = nullptr;
};

TEST_F(Transitions, PushAndPopShowAHalfSecondPushInsteadOfThePlatformSlide) {
    auto* next = new Screen;
    QSTransitionController::transitionViewControllerPush(navigation, home, next, TransitionDirection::FromTop);
    EXPECT_EQ(navigation->topViewController(), next);
    // The stack changes at once and without animation; the movement seen comes from the transition
    // checked below.
    EXPECT_FALSE(navigation->lastChangeWasAnimated());
    const platform::Transition* push = TransitionRunner::shared().last(navigation->view());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->type, platform::TransitionType::Push);
    EXPECT_EQ(push->direction, TransitionDirection::FromTop);
    EXPECT_DOUBLE_EQ(push->duration, 0.5);
    EXPECT_EQ(push->curve, platform::AnimationCurve::EaseIn);
    // Outlasts the half second, so the push is over before the pop starts its own transition.
    advance(0.6);

    QSTransitionController::transitionViewControllerPop(navigation, TransitionDirection::FromBottom);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_FALSE(navigation->lastChangeWasAnimated());
    EXPECT_EQ(TransitionRunner::shared().last(navigation->view())->direction, TransitionDirection::FromBottom);
    advance(0.6);

    // Brings the stack to three controllers, so popping all of them has to remove two and leave
    // the root.
    navigation->pushViewController(new Screen, false);
    navigation->pushViewController(new Screen, false);
    QSTransitionController::transitionViewControllerPopAll(navigation);
    EXPECT_TRUE(navigation->lastChangeWasAnimated());
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(Transitions, AChildSlidesInFromTheRightEdgeUntilItsRightEdgeMeetsTheParents) {
    auto* child = new Screen(200);
    int completions = 0;
    QSTransitionController::transitionViewControllerAddFrom(home, child, [&] { ++completions; });
    EXPECT_EQ(child->parentViewController(), home);
    EXPECT_EQ(child->view()->superview(), home->view());
    // The child starts just outside: its left edge at 320 puts the centre of a 200 wide view at
    // 420. It ends with its right edge at 320, which puts the centre at 220.
    EXPECT_DOUBLE_EQ(child->view()->presentationCenter().x(), 320 + 100);
    advance(0.25);
    EXPECT_LT(child->view()->presentationCenter().x(), 420);
    EXPECT_EQ(completions, 0);
    advance(0.25);
    EXPECT_EQ(child->view()->presentationCenter(), QPointF(220, 140));
    EXPECT_EQ(completions, 1);
}

TEST_F(Transitions, SlidingOutRunsTheBlockWhileTheChildIsStillThereThenRemovesIt) {
    auto* child = new Screen(320);
    QSTransitionController::transitionViewControllerAddFrom(home, child);
    advance(0.5);
    // Turns null when the child is deleted, so the block can ask whether it is still alive without
    // touching a dead object.
    QPointer<ViewController> watched(child);
    bool stillChildInBlock = false;
    QSTransitionController::transitionViewControllerRemove(child, [&] {
        stillChildInBlock = watched && watched->parentViewController() == home;
    });
    advance(0.25);
    // Halfway through the slide the child must still be attached, since its view is what moves.
    EXPECT_EQ(child->parentViewController(), home);
    advance(0.25);
    EXPECT_TRUE(stillChildInBlock);
    EXPECT_TRUE(home->childViewControllers().empty());
    releaseDeleted();
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(home->view()->subviews().empty());
}

TEST_F(Transitions, SlidingOutWithoutABlockStillRemovesTheChild) {
    auto* child = new Screen(100);
    QSTransitionController::transitionViewControllerAddFrom(home, child);
    advance(0.5);
    QSTransitionController::transitionViewControllerRemove(child);
    // center() already holds the end of the slide, 320 + 50 = 370, although no time has passed;
    // the presentation value would lag behind.
    EXPECT_DOUBLE_EQ(child->view()->center().x(), 370);
    advance(0.5);
    EXPECT_TRUE(home->childViewControllers().empty());
    EXPECT_TRUE(home->view()->subviews().empty());
}

TEST_F(Transitions, RemovingAChildWithoutAParentRunsTheBlockAndRemovesNothingTwice) {
    // Lives on the stack, so the helper must not delete it. The holder gives its view a superview
    // to be removed from.
    Screen orphan;
    auto* holder = new View(QRectF(0, 0, 10, 10));
    window->view()->addSubview(holder);
    holder->addSubview(orphan.view());
    int completions = 0;
    QSTransitionController::transitionViewControllerRemove(&orphan, [&] { ++completions; });
    // Without a parent nothing slides: the block runs and the view is detached during the call
    // itself. The time advanced afterwards must not run the block again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(orphan.view()->superview(), nullptr);
    advance(0.6);
    EXPECT_EQ(completions, 1);
}

}  // namespace
