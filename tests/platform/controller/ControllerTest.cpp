/*
 * Drives the controller containers inside the fixture's window with synthetic touches and a clock
 * moved by advance(), and checks the order of callbacks, the frames of views and the lifetime of
 * screens. JournalScreen and PanelJournal record calls as strings, so comparing one list checks
 * both content and order, while DragPad counts the touches a view keeps. Screens are handed over
 * with new and released by their container through Qt's deferred deletion, so a test sends the
 * DeferredDelete events itself before it checks that a screen is gone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "platform/anim/TransitionRunner.h"
#include "platform/controller/AlertController.h"
#include "platform/controller/ApplicationState.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/PopoverController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/view/Button.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

// Writes every appearance call into a shared journal as "name:call".
class JournalScreen : public ViewController {
public:
    // The journal is borrowed, and even the destructor writes to it, so the list has to outlive
    // the screen.
    JournalScreen(const QString& name, QStringList* journal) : name_(name), journal_(journal) {}
    ~JournalScreen() override { note("deleted"); }
    void viewDidLoad() override { note("didLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* call) { journal_->push_back(name_ + ":" + call); }
    QString name_;
    QStringList* journal_;
};

class Controllers : public testing_support::ScreenFixture {
protected:
    // One list for all screens of a test, so that calls of different screens show up in the order
    // in which they really happened.
    QStringList journal;
};

TEST_F(Controllers, RootScreenAppearsWhenItJoinsTheWindowAndChildrenFollowTheirViews) {
    auto* home = new JournalScreen("home", &journal);
    window->setRootViewController(home);
    EXPECT_EQ(journal, QStringList({"home:didLoad", "home:willAppear", "home:didAppear"}));
    journal.clear();
    auto* child = new JournalScreen("child", &journal);
    home->addChildViewController(child);
    home->view()->addSubview(child->view());
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    // The child gets one pair of calls for its view joining home's view and one for leaving it.
    // Home stays silent, as its own view does not move.
    EXPECT_EQ(journal, QStringList({"child:didLoad", "child:willAppear", "child:didAppear", "child:willDisappear",
                                    "child:didDisappear"}));
    // Once removed from its parent, the child belongs to the test again.
    delete child;
}

TEST_F(Controllers, NavigationPushAndPopCallAppearanceInOrderAndReleaseThePopped) {
    auto* home = new JournalScreen("home", &journal);
    auto* navigation = new NavigationController(home);
    window->setRootViewController(navigation);
    journal.clear();
    auto* make = new JournalScreen("make", &journal);
    navigation->pushViewController(make, true);
    EXPECT_EQ(navigation->topViewController(), make);
    EXPECT_TRUE(navigation->lastChangeWasAnimated());
    // An animated push makes its calls in two parts. Loading and both will-calls happen at once,
    // while the two did-calls wait for the end of the slide, which is why the next check starts at
    // entry 3.
    EXPECT_EQ(journal, QStringList({"make:didLoad", "home:willDisappear", "make:willAppear"}));
    advance(NavigationController::kSlideDuration);
    EXPECT_EQ(journal.mid(3), QStringList({"home:didDisappear", "make:didAppear"}));
    EXPECT_EQ(make->view()->superview(), navigation->view());
    // The covered screen stays in the stack, but its view is taken out of the view tree.
    EXPECT_EQ(home->view()->superview(), nullptr);

    // A QPointer turns null when its object is deleted, so the release can be checked without
    // touching a dead pointer.
    QPointer<ViewController> popped(make);
    journal.clear();
    navigation->popViewController(false);
    EXPECT_FALSE(navigation->lastChangeWasAnimated());
    // Without animation all four calls happen inside popViewController(), with no step of the
    // clock.
    EXPECT_EQ(journal, QStringList({"make:willDisappear", "home:willAppear", "make:didDisappear", "home:didAppear"}));
    EXPECT_EQ(navigation->viewControllers(), std::vector<ViewController*>{home});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popped.isNull());
}

TEST_F(Controllers, PopToRootDropsEveryScreenAbove) {
    auto* navigation = new NavigationController(new JournalScreen("a", &journal));
    window->setRootViewController(navigation);
    navigation->pushViewController(new JournalScreen("b", &journal), false);
    navigation->pushViewController(new JournalScreen("c", &journal), false);
    journal.clear();
    navigation->popToRootViewController(true);
    advance(NavigationController::kSlideDuration);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // These entries come from the destructor of JournalScreen, so they prove that the screens
    // between the root and the top were released along with the top one.
    EXPECT_TRUE(journal.contains("b:deleted"));
    EXPECT_TRUE(journal.contains("c:deleted"));
    EXPECT_TRUE(journal.contains("a:didAppear"));
}

// A stack closed while a pop still slides (the window going, the application quitting) takes
// the screen sliding out with it; the slide's end then finds nothing left to delete.
TEST_F(Controllers, AStackClosedDuringAPopSlideTakesTheScreenSlidingOutWithIt) {
    auto* navigation = new NavigationController(new JournalScreen("a", &journal));
    window->setRootViewController(navigation);
    navigation->pushViewController(new JournalScreen("b", &journal), false);
    navigation->popViewController(true);
    // The popped screen is still sliding out here, so it has to be alive until the slide ends.
    EXPECT_FALSE(journal.contains("b:deleted"));
    window->setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(journal.count("b:deleted"), 1);
    // Moves past the moment when the slide would have ended. The count must stay at 1, as the end
    // of the slide may not touch the screen that is already gone.
    advance(NavigationController::kSlideDuration);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(journal.count("b:deleted"), 1);
}

TEST_F(Controllers, ACallerTransitionWithAPlainPushShowsTheCallersLookOnly) {
    auto* navigation = new NavigationController(new ViewController);
    window->setRootViewController(navigation);
    Transition fromTop;
    fromTop.type = TransitionType::Push;
    fromTop.direction = TransitionDirection::FromTop;
    fromTop.duration = 0.5;
    fromTop.curve = AnimationCurve::EaseIn;
    navigation->view()->addTransition(fromTop, "transition");
    // Pushed without animation, so that the container adds no slide of its own over the caller's
    // transition. If it did, last() would no longer report FromTop.
    navigation->pushViewController(new ViewController, false);
    const Transition* shown = TransitionRunner::shared().last(navigation->view());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->direction, TransitionDirection::FromTop);
    EXPECT_FALSE(navigation->lastChangeWasAnimated());
    EXPECT_TRUE(TransitionRunner::shared().isRunning(navigation->view()));
    advance(0.5);
    EXPECT_FALSE(TransitionRunner::shared().isRunning(navigation->view()));
}

TEST_F(Controllers, ModalScreenRisesFromBelowAndGoesBack) {
    auto* home = new JournalScreen("home", &journal);
    window->setRootViewController(home);
    journal.clear();
    auto* modal = new JournalScreen("modal", &journal);
    bool presented = false;
    home->presentViewController(modal, true, [&] { presented = true; });
    // The screen is 568 high, so a centre at 852 puts the modal view exactly below it; at rest the
    // centre is at 284.
    EXPECT_EQ(modal->view()->presentationCenter().y(), 568 * 1.5);
    // The two steps of 0.15 cover the whole rise. After the first one the view must be strictly
    // between its start and its resting place.
    advance(0.15);
    EXPECT_LT(modal->view()->presentationCenter().y(), 568 * 1.5);
    EXPECT_GT(modal->view()->presentationCenter().y(), 284);
    advance(0.15);
    EXPECT_TRUE(presented);
    EXPECT_EQ(home->presentedViewController(), modal);
    // The order differs from a push: here the new screen's didAppear comes before the didDisappear
    // of the one beneath.
    EXPECT_EQ(journal, QStringList({"modal:didLoad", "home:willDisappear", "modal:willAppear", "modal:didAppear",
                                    "home:didDisappear"}));
    journal.clear();
    bool dismissed = false;
    // Without animation the dismissal is complete when the call returns, the completion callback
    // included.
    modal->dismissViewController(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(journal, QStringList({"modal:willDisappear", "home:willAppear", "modal:didDisappear", "home:didAppear"}));
}

// The second click of a double click comes while the screen it opened still slides in.
TEST_F(Controllers, AModalScreenTakesNoTouchUntilItHasRisen) {
    auto* home = new ViewController;
    window->setRootViewController(home);
    int homePresses = 0;
    auto* homeButton = new Button(QRectF(240, 20, 80, 30));
    homeButton->addAction(TouchUpInside, [&](Control*) { ++homePresses; });
    home->view()->addSubview(homeButton);
    auto* modal = new ViewController;
    int sends = 0;
    // Same rectangle as the button on the home screen, so one tap position tells which of the two
    // screens received the touch.
    auto* send = new Button(QRectF(240, 20, 80, 30));
    send->addAction(TouchUpInside, [&](Control*) { ++sends; });
    modal->view()->addSubview(send);

    home->presentViewController(modal, true);
    tap(QPointF(280, 35));
    advance(0.15);
    tap(QPointF(280, 35));
    EXPECT_EQ(sends, 0);
    // Both taps so far, at the start and halfway up, reached the button below: the rising screen
    // neither takes a touch nor blocks it.
    EXPECT_EQ(homePresses, 2);
    advance(0.15);
    ASSERT_EQ(home->presentedViewController(), modal);
    tap(QPointF(280, 35));
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(homePresses, 2);
    // Clears the window before the counters captured by the button actions go out of scope.
    window->setRootViewController(nullptr);
}

// Records the container's callbacks.
class PanelJournal : public SidePanelDelegate {
public:
    void sidePanelWillPush(SidePanelController*, ViewController*) override { calls << "willPush"; }
    void sidePanelDidPush(SidePanelController*, ViewController*) override { calls << "didPush"; }
    void sidePanelWillPop(SidePanelController*, ViewController*) override { calls << "willPop"; }
    void sidePanelDidPop(SidePanelController*) override { calls << "didPop"; }
    QStringList calls;
};

TEST_F(Controllers, SidePanelSlidesTheCentreAsideAndCallsBackAroundPushAndPop) {
    auto* home = new ViewController;
    auto* container = new SidePanelController(home);
    PanelJournal panels;
    container->setDelegate(&panels);
    container->setBounces(PanelSide::Right, true);
    window->setRootViewController(container);
    auto* settings = new ViewController;
    QPointer<ViewController> settingsAlive(settings);
    container->pushPanel(settings, PanelSide::Right, 60, true);
    EXPECT_EQ(panels.calls, QStringList({"willPush"}));
    // The offset of 60 is the strip of the centre that stays in view, so the panel gets the
    // remaining 320 - 60 = 260 points.
    EXPECT_EQ(settings->view()->frame(), QRectF(60, 0, 260, 568));
    advance(SidePanelController::kSlideDuration);
    // A bouncing side overshoots before it settles.
    EXPECT_NEAR(home->view()->presentationCenter().x(), 160 - 260 - SidePanelController::kBounceDistance, 1e-6);
    advance(SidePanelController::kBounceDuration);
    EXPECT_EQ(panels.calls, QStringList({"willPush", "didPush"}));
    // Settled after the bounce, the centre is shifted left by 260, which puts its right edge at
    // 320 - 260 = 60.
    EXPECT_EQ(home->view()->frame().right(), 60);

    tap(QPointF(30, 300));  // the strip of the centre still in view closes the panel
    // The tap starts the closing at once, while didPop is checked after the slide back.
    EXPECT_EQ(panels.calls.last(), "willPop");
    advance(SidePanelController::kSlideDuration);
    EXPECT_EQ(panels.calls, QStringList({"willPush", "didPush", "willPop", "didPop"}));
    EXPECT_EQ(home->view()->frame(), QRectF(0, 0, 320, 568));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settingsAlive.isNull());
}

// Counts the moves and cancels of the touches it is given.
class DragPad : public View {
public:
    using View::View;
    void touchesMoved(const Touches&) override { ++moves; }
    void touchesCancelled(const Touches&) override { ++cancels; }
    int moves = 0;
    int cancels = 0;
};

// Lets drags open the right panel, from anywhere.
class PanelOnPan : public SidePanelDelegate {
public:
    bool sidePanelMayPan(SidePanelController*, PanelSide side, const View*) override { return side == PanelSide::Right; }
    // Opening is the delegate's job: the container asks for it here, and the panel is pushed
    // without animation so that it is shown at once.
    void sidePanelOpenByPan(SidePanelController* container, PanelSide side) override {
        container->pushPanel(new ViewController, side, 60, false);
    }
};

TEST_F(Controllers, SidewaysDragsStayWithTheCentreUnlessTheContainerPansThatWay) {
    struct Case {
        bool panEnabled;
        bool centreKeepsTheDrag;
    };
    // The same drag is made twice. With panning off the pad keeps it; with panning on the
    // container takes it over, which the pad sees as a cancel.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        auto* home = new ViewController;
        auto* container = new SidePanelController(home);
        PanelOnPan panels;
        container->setDelegate(&panels);
        container->setPanEnabled(PanelSide::Right, c.panEnabled);
        window->setRootViewController(container);
        auto* pad = new DragPad(QRectF(0, 0, 320, 568));
        home->view()->addSubview(pad);
        press(QPointF(260, 300));
        // From 250 down to 60 in steps of 10 makes twenty moves, of which the pad must see at
        // least 19 to count as having kept the drag.
        for (double x = 250; x >= 60; x -= 10) moveTo(QPointF(x, 300));
        release(QPointF(60, 300));
        advance(SidePanelController::kSlideDuration);
        EXPECT_EQ(pad->cancels == 0, c.centreKeepsTheDrag) << c.panEnabled;
        EXPECT_EQ(pad->moves >= 19, c.centreKeepsTheDrag) << c.panEnabled;
        EXPECT_EQ(container->isPanelShown(), !c.centreKeepsTheDrag) << c.panEnabled;
        // The container holds a pointer to the delegate, so it leaves the window before the
        // delegate goes out of scope at the end of this round.
        window->setRootViewController(nullptr);
    }
}

// Pans enabled on both sides and a panel shown and closed once: a drag on a screen where the
// delegate allows no pan stays with the view under the finger, every move of it, and a drag
// on the panel itself stays with the panel.
TEST_F(Controllers, APanelShownOnceLeavesLaterDragsWithTheViewsWhereNoPanIsAllowed) {
    class OnlyFromHome : public SidePanelDelegate {
    public:
        // Allows a pan whenever a panel is shown, and otherwise only if the touch began inside
        // home. A null view is ruled out first, because the question is put to the view itself.
        bool sidePanelMayPan(SidePanelController* c, PanelSide, const View* touched) override {
            return c->isPanelShown() || (touched && touched->isDescendantOf(home));
        }
        View* home = nullptr;
    } panels;
    auto* centre = new ViewController;
    auto* container = new SidePanelController(centre);
    container->setDelegate(&panels);
    container->setPanEnabled(PanelSide::Left, true);
    container->setPanEnabled(PanelSide::Right, true);
    window->setRootViewController(container);
    panels.home = new View(QRectF(0, 0, 320, 100));
    centre->view()->addSubview(panels.home);
    // Fills the screen below the strip of 100 points that belongs to home, so the drags that start
    // here get a no from the delegate.
    auto* canvas = new DragPad(QRectF(0, 100, 320, 468));
    centre->view()->addSubview(canvas);

    auto* panel = new ViewController;
    auto* panelPad = new DragPad(QRectF(0, 0, 260, 568));
    panel->view()->addSubview(panelPad);
    container->pushPanel(panel, PanelSide::Right, 60, false);
    drag({{300, 300}, {100, 320}});  // on the panel
    EXPECT_EQ(panelPad->cancels, 0);
    // drag() is expected to spread its path over 100 moves, so this count means that the pad
    // missed none of them.
    EXPECT_EQ(panelPad->moves, 100);
    EXPECT_TRUE(container->isPanelShown());
    // A point in the visible strip of the centre, x 0 to 60, which closes the panel and gives the
    // state the rest of the test is about: shown once, now closed.
    tap(QPointF(30, 300));
    advance(SidePanelController::kSlideDuration);
    ASSERT_FALSE(container->isPanelShown());

    // One drag to the left, one to the right, and one round a rectangle that changes direction on
    // the way, so that a pan cannot begin late in a drag either.
    for (const std::vector<QPointF>& path : std::vector<std::vector<QPointF>>{
             {{260, 300}, {40, 300}}, {{40, 300}, {260, 300}}, {{60, 150}, {260, 150}, {260, 500}, {60, 500}, {60, 150}}}) {
        canvas->moves = canvas->cancels = 0;
        drag(path);
        EXPECT_EQ(canvas->cancels, 0);
        EXPECT_EQ(canvas->moves, 100);
        EXPECT_FALSE(container->isPanelShown());
    }
    window->setRootViewController(nullptr);
}

TEST_F(Controllers, SidePanelFromTheBottomKeepsTheOffsetInView) {
    auto* home = new ViewController;
    auto* container = new SidePanelController(home);
    window->setRootViewController(container);
    // The offset counts from the top here: 239 points of the centre stay in view and the panel
    // gets the lower 329.
    container->pushPanel(new ViewController, PanelSide::Bottom, 568 - 329, false);
    // The centre moves up by the height of the panel, so its bottom edge ends at 568 - 329 = 239,
    // where the panel begins.
    EXPECT_EQ(home->view()->frame(), QRectF(0, -329, 320, 568));
    EXPECT_EQ(container->panelController()->view()->frame(), QRectF(0, 239, 320, 329));
    container->popPanel(false);
    // A panel laid out for the whole screen keeps it, the centre still slid aside.
    container->pushPanel(new ViewController, PanelSide::Right, 44, false, true);
    EXPECT_EQ(container->panelController()->view()->frame(), QRectF(0, 0, 320, 568));
    // The shift still follows the offset, 320 - 44 = 276, although the panel itself is 320 wide.
    EXPECT_EQ(home->view()->frame(), QRectF(-276, 0, 320, 568));
}

TEST_F(Controllers, AlertButtonClosesItThenRunsItsHandler) {
    window->setRootViewController(new ViewController);
    QStringList pressed;
    auto* alert = new AlertController("Uh oh!", "There was a problem displaying the app");
    alert->addAction("Ok", AlertController::ActionStyle::Cancel, [&] {
        pressed << "ok";
        // Checked inside the handler, because after the tap the alert would be gone with either
        // order of closing and calling.
        EXPECT_EQ(AlertController::visibleAlert(), nullptr);
    });
    alert->show();
    ASSERT_EQ(AlertController::visibleAlert(), alert);
    Button* ok = alert->buttons().at(0);
    // Converting to a null view gives the button's centre in the coordinates that tap() takes.
    tap(ok->convertPointTo(ok->bounds().center(), nullptr));
    EXPECT_EQ(pressed, QStringList({"ok"}));
}

TEST_F(Controllers, PopoverOpensNextToItsAnchorAndATouchOutsideClosesIt) {
    // Popovers are expected to be available under this profile, and its screen has room for an
    // anchor at y 900.
    useProfile("pad");
    window->setRootViewController(new ViewController);
    auto* anchor = new View(QRectF(300, 900, 60, 40));
    window->view()->addSubview(anchor);
    EXPECT_TRUE(PopoverController::isAvailable());
    PopoverController popover(new ViewController);
    popover.setContentSize(QSizeF(320, 400));
    int dismissed = 0;
    popover.setDidDismiss([&] { ++dismissed; });
    popover.presentFromRect(anchor->bounds(), anchor, false);
    const QRectF shown = popover.contentFrame();
    EXPECT_EQ(shown.size(), QSizeF(320, 400));
    // The anchor spans y 900 to 940, so a popover above it must end at 900 or higher. Its centre
    // follows the anchor's, 300 + 60 / 2 = 330.
    EXPECT_LE(shown.bottom(), 900);  // no room below: it opens above
    EXPECT_NEAR(shown.center().x(), 330, 1e-6);
    // A touch inside the content must leave the popover open; only the later one outside closes it
    // and counts as a dismissal.
    tap(shown.center());
    EXPECT_TRUE(popover.isVisible());
    tap(QPointF(700, 100));
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(dismissed, 1);
}

TEST(ApplicationStates, ObserversHearChangesOnlyAndMayLeave) {
    ApplicationState& app = ApplicationState::shared();
    std::vector<ApplicationState::State> heard;
    // Declared ahead of the first observer, which captures it by reference, since the real id is
    // known only after the second observe() call.
    ApplicationState::ObserverId second = 0;
    const auto first = app.observe([&](ApplicationState::State s) {
        heard.push_back(s);
        app.removeObserver(second);  // the next observer leaves before it is told
    });
    second = app.observe([&](ApplicationState::State) { ADD_FAILURE() << "removed observer told"; });
    app.set(ApplicationState::State::Active);  // no change
    // The first observer removes the second while this change is being reported, so the removal
    // has to take effect within the same round.
    app.set(ApplicationState::State::Background);
    EXPECT_EQ(heard, std::vector<ApplicationState::State>{ApplicationState::State::Background});
    app.removeObserver(first);
    // Puts the shared state back to Active, where the test found it, and shows that an observer
    // that has left hears nothing more.
    app.set(ApplicationState::State::Active);
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
