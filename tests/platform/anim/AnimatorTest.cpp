/*
 * Checks the animation system against a stepped clock, so each test decides how much time has
 * passed. A view has two sets of values: the model, which changes at once inside an animation
 * block, and the presentation, which shows what is on screen and follows the curve. Typically a
 * test starts an animation, advances the clock by part of its duration, compares the presentation
 * with a value worked out by hand, and checks when the completion arrives and what it reports. The
 * animator and the clock are shared by the process, while the view is new for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Clock.h"
#include "platform/anim/Animator.h"
#include "platform/view/View.h"

using namespace platform;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::shared().setStepped(true); }
    void advance(double seconds) { Clock::shared().advance(seconds); }
    Animator& animator = Animator::shared();
    View view{QRectF(0, 0, 100, 100)};
};

TEST_F(AnimatorTest, ModelJumpsToTheEndWhileTheScreenMovesThroughTheCurve) {
    std::vector<bool> completions;
    animator.animate(0.4, 0, {AnimationCurve::Linear, false}, [&] { view.setCenter(QPointF(250, 50)); },
                     [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(view.center(), QPointF(250, 50));
    EXPECT_EQ(view.presentationCenter(), QPointF(50, 50));
    advance(0.1);
    // A quarter of 0.4 s has passed, so x is 50 + 0.25 * 200 = 100.
    EXPECT_NEAR(view.presentationCenter().x(), 100, 1e-9);
    advance(0.1);
    EXPECT_NEAR(view.presentationCenter().x(), 150, 1e-9);
    EXPECT_TRUE(completions.empty());
    advance(0.2);
    EXPECT_EQ(view.presentationCenter(), QPointF(250, 50));
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(animator.runningAnimationCount(), 0u);
}

TEST_F(AnimatorTest, CurvesShapeTheMiddle) {
    struct Case {
        AnimationCurve curve;
        double atQuarter;  // progress shown a quarter of the way through
    };
    // The cubic Bezier timing curves at t = 0.25, solved independently.
    const Case cases[] = {{AnimationCurve::Linear, 0.25}, {AnimationCurve::EaseIn, 0.0935}, {AnimationCurve::EaseOut, 0.3781},
                          {AnimationCurve::EaseInOut, 0.1291}};
    for (const Case& c : cases) {
        // Set outside a block, so it takes effect at once and gives each curve the same start.
        view.setAlpha(0);
        animator.animate(1.0, 0, {c.curve, false}, [&] { view.setAlpha(1); });
        advance(0.25);
        EXPECT_NEAR(view.presentationAlpha(), c.atQuarter, 0.01) << int(c.curve);
        // Runs the animation past its end, so that the next curve does not replace a running one.
        advance(1);
    }
}

TEST_F(AnimatorTest, DelayHoldsTheStartValue) {
    animator.animate(0.2, 0.3, {}, [&] { view.setAlpha(0); });
    // The change starts at 0.3 s and ends at 0.3 + 0.2 = 0.5 s: 0.29 is just before the start, and
    // the next step of 0.21 lands on the end.
    advance(0.29);
    EXPECT_DOUBLE_EQ(view.presentationAlpha(), 1.0);
    advance(0.21);
    EXPECT_DOUBLE_EQ(view.presentationAlpha(), 0.0);
}

TEST_F(AnimatorTest, ReplacedAnimationCompletesUnfinishedAndTheNewOneStartsWhereAsked) {
    for (bool fromCurrent : {false, true}) {
        view.setCenter(QPointF(0, 0));
        std::vector<std::pair<int, bool>> completions;
        animator.animate(1.0, 0, {AnimationCurve::Linear, false}, [&] { view.setCenter(QPointF(100, 0)); },
                         [&](bool finished) { completions.push_back({1, finished}); });
        advance(0.5);
        animator.animate(1.0, 0, {AnimationCurve::Linear, fromCurrent}, [&] { view.setCenter(QPointF(0, 100)); },
                         [&](bool finished) { completions.push_back({2, finished}); });
        // From the shown (50, 0) when asked, else from the old model value (100, 0).
        EXPECT_EQ(view.presentationCenter(), fromCurrent ? QPointF(50, 0) : QPointF(100, 0));
        // A step of zero gives the animator a tick that delivers pending reports without moving
        // time.
        advance(0);
        EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{1, false}}));
        advance(1.0);
        EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
        EXPECT_EQ(view.presentationCenter(), QPointF(0, 100));
    }
}

// At 0.5 s the second block takes over alpha. At 0.8 s it is over, but the first one still moves
// the centre, so nothing is reported. At 1.1 s the first has passed its full second and reports
// false, because it lost one property.
TEST_F(AnimatorTest, ReplacingOnePropertyOfSeveralStillFinishesTheRestButReportsUnfinished) {
    std::vector<bool> completions;
    animator.animate(1.0, [&] {
        view.setAlpha(0);
        view.setCenter(QPointF(200, 200));
    }, [&](bool finished) { completions.push_back(finished); });
    advance(0.5);
    animator.animate(0.2, [&] { view.setAlpha(1); });
    advance(0.3);
    EXPECT_TRUE(completions.empty());
    EXPECT_NE(view.presentationCenter(), QPointF(200, 200));
    advance(0.3);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(AnimatorTest, RemovingAnimationsShowsTheModelAndReportsUnfinished) {
    std::vector<bool> completions;
    animator.animate(1.0, [&] { view.setTransform(QTransform::fromScale(0.5, 0.5)); },
                     [&](bool finished) { completions.push_back(finished); });
    advance(0.3);
    view.removeAllAnimations();
    // Half scale is the model value: removal jumps to the target rather than back to the start.
    EXPECT_EQ(view.presentationTransform(), QTransform::fromScale(0.5, 0.5));
    advance(0);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

// With no change to animate, the duration still works as a timer: nothing at 0.49 s, the report at
// 0.5 s.
TEST_F(AnimatorTest, EmptyBlockCompletesAfterItsDuration) {
    std::vector<bool> completions;
    animator.animate(0.5, [] {}, [&](bool finished) { completions.push_back(finished); });
    advance(0.49);
    EXPECT_TRUE(completions.empty());
    advance(0.01);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AnimatorTest, ChainedCompletionStartsFromTheEndState) {
    animator.animate(0.3, [&] { view.setTransform(QTransform::fromScale(1.1, 1.1)); }, [&](bool) {
        animator.animate(0.1, [&] { view.setTransform(QTransform()); });
    });
    advance(0.3);
    // The second animation has just begun here, so its start value is shown, which is the end of
    // the first.
    EXPECT_EQ(view.presentationTransform(), QTransform::fromScale(1.1, 1.1));
    advance(0.05);
    EXPECT_GT(view.presentationTransform().m11(), 1.0);
    EXPECT_LT(view.presentationTransform().m11(), 1.1);
    advance(0.05);
    EXPECT_TRUE(view.presentationTransform().isIdentity());
}

TEST_F(AnimatorTest, WithoutAnimationInsideABlockChangesAtOnce) {
    animator.animate(1.0, [&] {
        animator.performWithoutAnimation([&] { view.setAlpha(0.2); });
        view.setCenter(QPointF(10, 10));
    });
    // The inner change skips the block's animation, while the centre set after it is still at its
    // start on screen.
    EXPECT_DOUBLE_EQ(view.presentationAlpha(), 0.2);
    EXPECT_EQ(view.presentationCenter(), QPointF(50, 50));
}

TEST_F(AnimatorTest, LayerTurnsInterpolateByAngle) {
    view.setLayerTransform(LayerTransform::rotation(M_PI, Qt::XAxis));
    animator.animate(0.3, 0, {AnimationCurve::Linear, false},
                     [&] { view.setLayerTransform(LayerTransform::rotation(2 * M_PI, Qt::XAxis)); });
    advance(0.15);
    // Halfway between pi and 2 pi. Blending the two matrices instead would average -1 and 1 to 0
    // and flatten the view at this point.
    EXPECT_NEAR(view.presentationLayerTransform().rotationX, 1.5 * M_PI, 1e-9);
}

TEST_F(AnimatorTest, BeginCommitFormReportsItsIdAndContext) {
    int context = 7;
    QString stoppedId;
    void* stoppedContext = nullptr;
    animator.beginAnimations("disappear", &context);
    animator.setAnimationDuration(0.25);
    animator.setAnimationCurve(AnimationCurve::EaseOut);
    animator.setAnimationDidStop([&](const QString& id, bool finished, void* ctx) {
        EXPECT_TRUE(finished);
        stoppedId = id;
        stoppedContext = ctx;
    });
    view.setAlpha(0);
    animator.commitAnimations();
    EXPECT_DOUBLE_EQ(view.presentationAlpha(), 1.0);
    advance(0.25);
    EXPECT_EQ(stoppedId, "disappear");
    EXPECT_EQ(stoppedContext, &context);
}

TEST_F(AnimatorTest, KeyedLayerAnimationLeavesTheModelAndCanStayFilled) {
    std::vector<bool> stops;
    LayerAnimation move;
    // With no start value given, the animation starts at the view's present centre, (50, 50), so
    // half of the way to 90 is 70.
    move.changes.push_back({AnimatedProperty::Center, std::nullopt, QPointF(90, 90)});
    move.duration = 0.2;
    move.curve = AnimationCurve::Linear;
    move.removedOnCompletion = false;
    move.fillForwards = true;
    move.didStop = [&](bool finished) { stops.push_back(finished); };
    view.addAnimation(move, "rotate");
    EXPECT_TRUE(view.hasAnimation("rotate"));
    advance(0.1);
    EXPECT_EQ(view.center(), QPointF(50, 50));
    EXPECT_NEAR(view.presentationCenter().x(), 70, 1e-9);
    advance(0.2);
    // 0.3 s is past the end at 0.2 s: the stop is reported, yet the animation stays and holds its
    // last value until it is removed by key.
    EXPECT_EQ(stops, std::vector<bool>{true});
    EXPECT_EQ(view.presentationCenter(), QPointF(90, 90));
    view.removeAnimation("rotate");
    EXPECT_EQ(view.presentationCenter(), QPointF(50, 50));
    EXPECT_FALSE(view.hasAnimation("rotate"));
}

TEST_F(AnimatorTest, KeyedLayerAnimationReplacedByKeyStopsUnfinished) {
    std::vector<int> stops;
    LayerAnimation first;
    first.changes.push_back({AnimatedProperty::Alpha, 1.0, 0.0});
    first.duration = 1;
    // The tens digit tells which animation stopped and the last digit whether it finished, so {10,
    // 21} means the first was cut off and the second ran to its end.
    first.didStop = [&](bool finished) { stops.push_back(finished ? 11 : 10); };
    LayerAnimation second = first;
    second.didStop = [&](bool finished) { stops.push_back(finished ? 21 : 20); };
    view.addAnimation(first, "fade");
    advance(0.5);
    view.addAnimation(second, "fade");
    advance(1.0);
    EXPECT_EQ(stops, (std::vector<int>{10, 21}));
    EXPECT_DOUBLE_EQ(view.presentationAlpha(), 1.0);  // the model never changed
}

TEST_F(AnimatorTest, DestroyingAnAnimatedViewReportsUnfinished) {
    auto* doomed = new View(QRectF(0, 0, 10, 10));
    std::vector<bool> completions;
    animator.animate(1.0, [&] { doomed->setAlpha(0); }, [&](bool finished) { completions.push_back(finished); });
    // The completion must still come after the view is gone, so its delivery cannot depend on the
    // view being alive.
    delete doomed;
    advance(0);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

}  // namespace
