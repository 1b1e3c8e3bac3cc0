/*
 * Checks that RevealSideViewController moves its root view aside to show a panel, moves it back on
 * a pop and then lets the panel go. Time stands still except when a test advances the shared
 * clock, so positions can be read during and after a slide. The screen is 320 x 568, which puts
 * the resting centre of the root view at (160, 284).
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "ui/RevealSideViewController.h"

namespace {

class RecordingDelegate : public RevealSideViewControllerDelegate {
public:
    void willPushController(platform::ViewController*) override { calls.push_back("willPush"); }
    void didPushController(platform::ViewController*) override { calls.push_back("didPush"); }
    void willPopToController(platform::ViewController*) override { calls.push_back("willPop"); }
    void didPopToController(platform::ViewController*) override { calls.push_back("didPop"); }
    // Names in order of arrival, so one comparison finds a missing, repeated or misplaced call.
    std::vector<std::string> calls;
};

class RevealSideViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared by the process, so it is stepped before the window exists and set
        // running again once the window is gone.
        platform::Clock::shared().setStepped(true);
        window = std::make_unique<platform::Window>(*platform::DeviceProfile::named("phone5"));
        window->makeKey();
        root = new platform::ViewController();
        reveal = new RevealSideViewController(root);
        reveal->setDelegate(&delegate);
        window->setRootViewController(reveal);
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the delegate is still alive while the window
        // goes.
        window.reset();
        platform::Clock::shared().setStepped(false);
    }

    std::unique_ptr<platform::Window> window;
    platform::ViewController* root = nullptr;
    RevealSideViewController* reveal = nullptr;
    RecordingDelegate delegate;
};

TEST_F(RevealSideViewControllerTest, PanelsSlideInFromEachSideLeavingTheOffsetInView) {
    struct Case {
        RevealSideDirection direction;
        QPointF rootCenter;
        QRectF panelFrame;
    };
    // With an offset of 60 the panel is 320 - 60 = 260 wide and the root moves by the same 260,
    // leaving 60 of it in view. From the bottom the distance is 568 - 60 = 508, which takes the
    // root's centre up to -224.
    const Case cases[] = {
        {RevealSideDirection::Left, QPointF(160 + 260, 284), QRectF(0, 0, 260, 568)},
        {RevealSideDirection::Right, QPointF(160 - 260, 284), QRectF(60, 0, 260, 568)},
        {RevealSideDirection::Bottom, QPointF(160, 284 - 508), QRectF(0, 60, 320, 508)},
    };
    for (const Case& c : cases) {
        delegate.calls.clear();
        // Turns null once the panel is deleted, which is how the release is noticed below.
        QPointer<platform::ViewController> panel = new platform::ViewController();
        reveal->pushViewController(panel, c.direction, 60, true);
        EXPECT_EQ(reveal->sideViewController(), panel);
        EXPECT_EQ(panel->view()->frame(), c.panelFrame);
        // The slide is still under way here and must be over 0.2 seconds later.
        platform::Clock::shared().advance(0.15);
        EXPECT_NE(root->view()->presentationCenter(), c.rootCenter);
        platform::Clock::shared().advance(0.2);
        EXPECT_EQ(root->view()->presentationCenter(), c.rootCenter);
        reveal->popViewControllerAnimated(true);
        platform::Clock::shared().advance(0.35);
        // Delivers the pending deletion of the panel, as no event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(root->view()->presentationCenter(), QPointF(160, 284));
        EXPECT_FALSE(panel) << "a popped panel is released";
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"willPush", "didPush", "willPop", "didPop"}));
    }
}

TEST_F(RevealSideViewControllerTest, OnePanelAtATime) {
    auto* first = new platform::ViewController();
    reveal->pushViewController(first, RevealSideDirection::Left, 60, false);
    auto* second = new platform::ViewController();
    // A panel is open already, so this push changes nothing and doesn't take over the second
    // controller; the test has to delete it itself.
    reveal->pushViewController(second, RevealSideDirection::Right, 60, false);
    EXPECT_EQ(reveal->sideViewController(), first);
    delete second;
    reveal->popViewControllerAnimated(false);
    // With no panel left a pop does nothing, and the root stays at its resting place.
    reveal->popViewControllerAnimated(false);
    EXPECT_EQ(reveal->sideViewController(), nullptr);
    EXPECT_EQ(root->view()->center(), QPointF(160, 284));
}

}  // namespace
