/*
 * Drives the gesture recognisers through a window with simulated touches, mouse drags, wheel
 * notches and passing time, and checks the states, translations, scales and turns their handlers
 * see. The fixture puts one view into the window, and the tests hang recognisers and subviews on
 * it. A touch concerns the view it lands on and the recognisers on that view and its ancestors, so
 * several tests are about who gets a touch and who loses it. Sequences are closed by a release or
 * lift, after which a recogniser is expected back in Possible with no touches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gesture/LongPressGestureRecognizer.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/gesture/PinchGestureRecognizer.h"
#include "platform/gesture/RotationGestureRecognizer.h"
#include "platform/gesture/TapGestureRecognizer.h"
#include "platform/view/Button.h"
#include "platform/view/View.h"
#include "platform/view/TouchSimulator.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

class Gestures : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        area = new View(QRectF(0, 0, 320, 568));
        // Placed at the origin without a transform, so the points given to the simulator can be
        // compared directly with locations and translations in area.
        window->view()->addSubview(area);
    }

    // Real touch events, finger i at point i.
    void fingersDown(const std::vector<QPointF>& at) { TouchSimulator(*window).touchBegin(at); }
    void fingersMove(const std::vector<QPointF>& at) { TouchSimulator(*window).touchMove(at); }
    void fingersUp(const std::vector<QPointF>& at) { TouchSimulator(*window).touchEnd(at); }

    View* area = nullptr;
    // Filled by handlers that log a recogniser's state at each call. A test that runs a second
    // sequence clears it first.
    std::vector<GestureState> states;
};

TEST_F(Gestures, TapIsRecognisedOnLiftAndCancelsTheViewsTouch) {
    auto* button = new Button(QRectF(100, 100, 100, 100));
    area->addSubview(button);
    int upInside = 0, cancels = 0;
    button->addAction(TouchUpInside, [&](Control*) { ++upInside; });
    button->addAction(TouchCancel, [&](Control*) { ++cancels; });
    auto* tapRecognizer = new TapGestureRecognizer([&](GestureRecognizer* g) { states.push_back(g->state()); });
    area->addGestureRecognizer(tapRecognizer);
    tap(QPointF(150, 150));
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Ended});
    // The recogniser sits on the parent, yet it wins over the button inside: the lift reaches the
    // button as TouchCancel, so its ordinary action must not fire.
    EXPECT_EQ(upInside, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(tapRecognizer->locationInView(area), QPointF(150, 150));
}

TEST_F(Gestures, TapFailsWhenTheFingerWandersAndDoubleTapNeedsBothTapsInTime) {
    auto* single = new TapGestureRecognizer([&](GestureRecognizer*) { states.push_back(GestureState::Ended); });
    area->addGestureRecognizer(single);
    press(QPointF(50, 50));
    // 30 points is further than a tap lets the finger stray, so the later lift recognises nothing.
    moveTo(QPointF(80, 50));
    release(QPointF(80, 50));
    EXPECT_TRUE(states.empty());

    // Taken off so that the double tap is tried alone, without a single tap competing for the same
    // touches.
    area->removeGestureRecognizer(single);
    int doubles = 0;
    auto* twice = new TapGestureRecognizer([&](GestureRecognizer*) { ++doubles; });
    twice->setNumberOfTapsRequired(2);
    area->addGestureRecognizer(twice);
    tap(QPointF(50, 50));
    advance(0.5);  // too slow: starts over
    tap(QPointF(50, 50));
    EXPECT_EQ(doubles, 0);
    // The late second tap became the first of a new pair. With taps at about 0, 0.5 and 0.6
    // seconds, only the last two are close enough, which gives one double tap.
    advance(0.1);
    tap(QPointF(50, 50));
    EXPECT_EQ(doubles, 1);
}

TEST_F(Gestures, LongPressBeginsAfterItsDurationOnlyIfTheFingerStaysPut) {
    auto* press_ = new LongPressGestureRecognizer([&](GestureRecognizer* g) { states.push_back(g->state()); });
    area->addGestureRecognizer(press_);
    press(QPointF(100, 100));
    // This and the next step bracket the default duration: nothing at 0.49 seconds, Began by 0.51.
    advance(0.49);
    EXPECT_TRUE(states.empty());
    advance(0.02);
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Began});
    // Once the press has begun, moving 40 points no longer fails it. The move is reported as
    // Changed and the lift as Ended.
    moveTo(QPointF(140, 100));
    release(QPointF(140, 100));
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));

    states.clear();
    press(QPointF(100, 100));
    moveTo(QPointF(130, 100));
    // A full second is well past the duration, so only the 30 point move before it can explain the
    // silence.
    advance(1);
    release(QPointF(130, 100));
    EXPECT_TRUE(states.empty());
}

TEST_F(Gestures, PanReportsTranslationThatTheHandlerCanReset) {
    std::vector<QPointF> steps;
    auto* pan = new PanGestureRecognizer([&](GestureRecognizer* g) {
        auto* p = static_cast<PanGestureRecognizer*>(g);
        steps.push_back(p->translationInView(area));
        // Later readings then count from this point, so the handler gets steps instead of a
        // growing total: after the reading at (115, 100), the move to (125, 110) reads as (10,
        // 10).
        p->setTranslation(QPointF(), area);
    });
    area->addGestureRecognizer(pan);
    press(QPointF(100, 100));
    moveTo(QPointF(105, 100));  // under the starting distance
    EXPECT_TRUE(steps.empty());
    moveTo(QPointF(115, 100));
    moveTo(QPointF(125, 110));
    release(QPointF(125, 110));
    // The two moves past the starting distance and the lift each call the handler; the short first
    // move does not.
    ASSERT_EQ(steps.size(), 3u);
    // Measured from the press, not from where the pan began: 115 - 100 = 15, so the 5 points
    // travelled before the start are not lost.
    EXPECT_EQ(steps[0], QPointF(15, 0));
    EXPECT_EQ(steps[1], QPointF(10, 10));
    EXPECT_EQ(pan->state(), GestureState::Possible);  // reset once the touches are gone
}

TEST_F(Gestures, PanTranslationIsInTheAskedViewsUnits) {
    auto* scaled = new View(QRectF(0, 0, 100, 100));
    scaled->setTransform(QTransform::fromScale(2, 2));
    area->addSubview(scaled);
    QPointF seen;
    auto* pan = new PanGestureRecognizer([&](GestureRecognizer* g) {
        seen = static_cast<PanGestureRecognizer*>(g)->translationInView(scaled);
    });
    scaled->addGestureRecognizer(pan);
    press(QPointF(50, 50));
    moveTo(QPointF(90, 50));
    // The finger travels 40 points in the window, but the view is shown at twice its size, so that
    // is 20 of its own units.
    EXPECT_EQ(seen, QPointF(20, 0));
    release(QPointF(90, 50));
}

TEST_F(Gestures, TwoFingersPinchAndRotateTogetherWhenAllowed) {
    double lastScale = 0, lastTurn = 0;
    auto* pinch = new PinchGestureRecognizer([&](GestureRecognizer* g) {
        lastScale = static_cast<PinchGestureRecognizer*>(g)->scale();
    });
    auto* rotation = new RotationGestureRecognizer([&](GestureRecognizer* g) {
        lastTurn = static_cast<RotationGestureRecognizer*>(g)->rotation();
    });
    // Set on the pinch alone: consent from one of the two is enough for both to run.
    pinch->setRecognizesSimultaneously(true);
    area->addGestureRecognizer(pinch);
    area->addGestureRecognizer(rotation);
    // The fingers start 100 points apart on a level line, the second to the right of the first.
    // They end 200 apart with the second straight below, so the scale is 200 / 100 = 2 and the
    // turn is a positive quarter, as y grows downwards.
    fingersDown({{110, 200}, {210, 200}});
    // Apart to 200 points and turned a quarter: (160 +- 0, 100 -+ 100).
    fingersMove({{160, 100}, {160, 300}});
    EXPECT_NEAR(lastScale, 2.0, 1e-9);
    EXPECT_NEAR(lastTurn, M_PI / 2, 1e-9);
    fingersUp({{160, 100}, {160, 300}});
    EXPECT_EQ(pinch->state(), GestureState::Possible);
}

TEST_F(Gestures, TheFirstToRecogniseWinsWhenNeitherAllowsTheOther) {
    int pinches = 0, turns = 0;
    area->addGestureRecognizer(new PinchGestureRecognizer([&](GestureRecognizer*) { ++pinches; }));
    area->addGestureRecognizer(new RotationGestureRecognizer([&](GestureRecognizer*) { ++turns; }));
    fingersDown({{110, 200}, {210, 200}});
    // The distance grows from 100 to 140 points while the line stays level, so the pinch begins
    // and the rotation has nothing to go on.
    fingersMove({{90, 200}, {230, 200}});  // apart, no turn
    // A quarter turn that would be plenty for the rotation, but the pinch already owns this
    // sequence.
    fingersMove({{160, 100}, {160, 300}});
    fingersUp({{160, 100}, {160, 300}});
    EXPECT_GT(pinches, 0);
    EXPECT_EQ(turns, 0);
}

TEST_F(Gestures, CtrlWheelPinchesAboutThePointerAndShiftWheelTurns) {
    std::vector<GestureState> pinchStates;
    double scale = 1, turn = 0;
    QPointF pinchedAt;
    area->addGestureRecognizer(new PinchGestureRecognizer([&](GestureRecognizer* g) {
        pinchStates.push_back(g->state());
        scale = static_cast<PinchGestureRecognizer*>(g)->scale();
        pinchedAt = g->locationInView(area);
    }));
    area->addGestureRecognizer(new RotationGestureRecognizer([&](GestureRecognizer* g) {
        turn = static_cast<RotationGestureRecognizer*>(g)->rotation();
    }));
    wheel(QPointF(160, 284), 1);  // a plain wheel scrolls, nothing else
    EXPECT_TRUE(pinchStates.empty());
    wheel(QPointF(100, 200), 1, Qt::ControlModifier);
    wheel(QPointF(100, 200), 1, Qt::ControlModifier);
    // One notch multiplies the scale by 1.1, so two within the same pinch give 1.1 x 1.1 = 1.21.
    EXPECT_NEAR(scale, 1.21, 1e-9);
    EXPECT_EQ(pinchedAt, QPointF(100, 200));
    // A wheel has no lift, so the pinch is ended by a pause. This wait is long enough for Ended to
    // arrive, and it closes the pinch before the turn below.
    advance(0.3);
    EXPECT_EQ(pinchStates, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    wheel(QPointF(160, 284), -2, Qt::ShiftModifier);
    // Two notches back come to minus 30 degrees, 15 a notch. The scale checked next must stay as
    // the pinch left it.
    EXPECT_NEAR(turn, -M_PI / 6, 1e-9);
    EXPECT_NEAR(scale, 1.21, 1e-9);
}

// A right- or middle-button drag is two fingers side by side moving together: a two-finger pan,
// which a one-finger pan does not take.
TEST_F(Gestures, RightOrMiddleDragPansWithTwoFingers) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QPointF twoMoved, oneMoved;
        int twoFingers = 0;
        auto* two = new PanGestureRecognizer([&](GestureRecognizer* g) {
            twoMoved = static_cast<PanGestureRecognizer*>(g)->translationInView(area);
            // Read during Changed, while the fingers are still down, because the count at the end
            // of the gesture may already have dropped.
            if (g->state() == GestureState::Changed) twoFingers = g->numberOfTouches();
        });
        two->setMinimumNumberOfTouches(2);
        auto* one = new PanGestureRecognizer([&](GestureRecognizer* g) {
            oneMoved = static_cast<PanGestureRecognizer*>(g)->translationInView(area);
        });
        one->setMaximumNumberOfTouches(1);
        area->addGestureRecognizer(two);
        area->addGestureRecognizer(one);
        drag({{160, 300}, {100, 200}}, 100, button);
        EXPECT_EQ(twoMoved, QPointF(-60, -100)) << button;
        EXPECT_EQ(twoFingers, 2) << button;
        // Still the starting value: a pan limited to one touch must not report movement from a
        // two-finger drag.
        EXPECT_EQ(oneMoved, QPointF()) << button;
        EXPECT_EQ(window->touches().activeTouchCount(), 0);
        // Both are removed before the next button is tried, so the second round starts with fresh
        // recognisers only.
        area->removeGestureRecognizer(two);
        area->removeGestureRecognizer(one);
    }
}

TEST_F(Gestures, DisabledRecogniserAndOneOnAnotherBranchIgnoreTouches) {
    int taps = 0;
    // A sibling of target and not its ancestor, so a tap at (50, 50) lands in target and concerns
    // no recogniser here.
    auto* elsewhere = new View(QRectF(200, 0, 100, 100));
    area->addSubview(elsewhere);
    auto* target = new View(QRectF(0, 0, 100, 100));
    area->addSubview(target);
    elsewhere->addGestureRecognizer(new TapGestureRecognizer([&](GestureRecognizer*) { ++taps; }));
    auto* off = new TapGestureRecognizer([&](GestureRecognizer*) { ++taps; });
    off->setEnabled(false);
    target->addGestureRecognizer(off);
    tap(QPointF(50, 50));
    EXPECT_EQ(taps, 0);
}

TEST_F(Gestures, AHandlerMayDeleteTheViewWhoseRecogniserIsRunning) {
    auto* doomed = new View(QRectF(0, 0, 200, 200));
    area->addSubview(doomed);
    int pans = 0;
    doomed->addGestureRecognizer(new PanGestureRecognizer([&](GestureRecognizer*) {
        ++pans;
        // This has to stay the last statement: the view's recogniser, and this lambda with it, may
        // be gone afterwards.
        delete doomed;
    }));
    // A second recogniser, higher up, is following the same touch when the view below it
    // disappears.
    area->addGestureRecognizer(new TapGestureRecognizer());
    press(QPointF(50, 50));
    moveTo(QPointF(90, 50));
    // The sequence goes on after the view is gone. This move and the lift must not reach the
    // deleted handler, hence one pan in all.
    moveTo(QPointF(120, 50));
    release(QPointF(120, 50));
    EXPECT_EQ(pans, 1);
    EXPECT_TRUE(area->subviews().empty());
}

// A tap whose handler takes its view out of the window (as a closing panel's shield does) while
// a pan above it still follows the touch: the pan keeps no touch past the sequence, so the next
// drag is measured from its own start.
TEST_F(Gestures, ARecogniserKeepsNoTouchWhenItsTouchesViewLeavesTheWindow) {
    auto* shield = new View(QRectF(0, 0, 200, 200));
    area->addSubview(shield);
    shield->addGestureRecognizer(new TapGestureRecognizer([shield](GestureRecognizer*) {
        shield->removeFromSuperview();
        // Destruction waits for the event loop, so the tap's sequence finishes with a view that is
        // detached but still alive, unlike the immediate delete in the test before.
        shield->deleteLater();
    }));
    QPointF moved;
    auto* pan = new PanGestureRecognizer([&](GestureRecognizer* g) {
        moved = static_cast<PanGestureRecognizer*>(g)->translationInView(area);
    });
    area->addGestureRecognizer(pan);
    tap(QPointF(50, 50));
    EXPECT_EQ(pan->numberOfTouches(), 0);
    EXPECT_EQ(pan->state(), GestureState::Possible);
    press(QPointF(100, 300));
    moveTo(QPointF(130, 300));
    moveTo(QPointF(160, 310));
    // From the press at (100, 300) to (160, 310). A touch kept from the tap at (50, 50) would
    // upset this difference.
    EXPECT_EQ(moved, QPointF(60, 10));
    release(QPointF(160, 310));
    EXPECT_EQ(pan->numberOfTouches(), 0);
}

// Counts the touches a view is given.
class Counting : public View {
public:
    using View::View;
    // Adds up touches and not calls, so two fingers landing together count as 2. Nothing is passed
    // on to View's own handling.
    void touchesBegan(const Touches& touches) override { began += int(touches.size()); }
    int began = 0;
};

TEST_F(Gestures, ASingleTouchViewSeesOnlyTheFirstFinger) {
    auto* single = new Counting(QRectF(0, 0, 320, 568));
    auto* multi = new Counting(QRectF(0, 0, 320, 568));
    multi->setMultipleTouchEnabled(true);
    for (Counting* view : {single, multi}) {
        area->addSubview(view);
        fingersDown({{100, 100}, {200, 200}});
        fingersUp({{100, 100}, {200, 200}});
        // Taken out before the next round, so the two full-size views never lie over each other
        // and compete for the same fingers.
        view->removeFromSuperview();
    }
    EXPECT_EQ(single->began, 1);
    EXPECT_EQ(multi->began, 2);
    // Both are out of the view tree by now, so the test has to delete them itself.
    delete single;
    delete multi;
}

// A canvas that takes several fingers under content that takes one: a second finger goes to the
// canvas, so it can end its one-finger stroke; fingers landing together all go to the canvas, so
// it sees them in one event.
TEST_F(Gestures, ASecondFingerOnSingleTouchContentGoesToTheMultiTouchCanvasAboveIt) {
    auto* canvas = new Counting(QRectF(0, 0, 320, 568));
    canvas->setMultipleTouchEnabled(true);
    auto* content = new Counting(QRectF(0, 0, 320, 568));
    canvas->addSubview(content);
    area->addSubview(canvas);
    press(QPointF(100, 100));
    // Lands while the press at (100, 100) is still held, which makes it the second finger. Content
    // already has its one touch, so each view ends up with a count of 1.
    fingersDown({{200, 200}});
    EXPECT_EQ(content->began, 1);
    EXPECT_EQ(canvas->began, 1);
    fingersUp({{200, 200}});
    release(QPointF(100, 100));

    content->began = canvas->began = 0;
    fingersDown({{100, 100}, {200, 200}});
    EXPECT_EQ(content->began, 0);
    EXPECT_EQ(canvas->began, 2);
    fingersUp({{100, 100}, {200, 200}});
    EXPECT_EQ(window->touches().activeTouchCount(), 0);
}

}  // namespace
