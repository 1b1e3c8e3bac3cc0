/*
 * Checks the bounce, cube and curl helpers of QSAnimation on a view in the fixture's window. A
 * test starts a helper, moves time on with advance() and reads what the view presents at that
 * moment. Bounce tests expect exact scales and alphas where one phase meets the next, and only
 * bounds in between. Page transition tests instead look up the Transition that the shared
 * TransitionRunner last holds for the view. Completion blocks count their calls, so a repeated
 * call fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include "platform/anim/TransitionRunner.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/ui/support/TestImages.h"
#include "ui/QSAnimation.h"

using platform::AnimationCurve;
using platform::Transition;
using platform::TransitionDirection;
using platform::TransitionRunner;
using platform::TransitionType;
using platform::View;
using testing_support::scaleOf;

namespace {

// Ignores the flag it is given and counts stops alone; the cube test hands one delegate to a run
// over two views and expects two.
class CountingTransitionDelegate : public QSAnimationTransitionDelegate {
public:
    void animationDidStop(bool) override { ++stops; }
    int stops = 0;
};

class Animations : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        box = new View(QRectF(60, 100, 200, 200));
        box->setBackgroundColor(Qt::red);
        window->view()->addSubview(box);
    }
    // Reads the presentation transform, which follows a running animation, where transform() holds
    // the value the view was set to.
    double shownScale() const { return scaleOf(box->presentationTransform()); }
    View* box = nullptr;
};

TEST_F(Animations, PopGrowsFromWhereTheViewIsSwellsAndSettles) {
    box->setAlpha(0);
    box->setTransform(QTransform::fromScale(0.5, 0.5));
    int completions = 0;
    // This block runs at the top of the swell, 0.5 s after the call, not when the settling ends.
    QSAnimation::animationPopWithBounce(box, 0.2, [&] {
        ++completions;
        box->setAlpha(0.5);  // animated along with the settling
    });
    advance(0.2);
    EXPECT_DOUBLE_EQ(shownScale(), 0.5);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 0);
    advance(0.3);
    EXPECT_DOUBLE_EQ(shownScale(), 1.1);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 1.0);
    EXPECT_EQ(completions, 1);
    advance(0.05);
    // Half way through the settling the alpha must lie strictly between 1.0 and 0.5; a change made
    // at once would already read 0.5.
    EXPECT_LT(box->presentationAlpha(), 1.0);
    EXPECT_GT(box->presentationAlpha(), 0.5);
    advance(0.05);
    EXPECT_DOUBLE_EQ(shownScale(), 1.0);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 0.5);
}

// With no delay passed the growth starts at once, so 0.15 s is inside the swell and 0.4 s is the
// end.
TEST_F(Animations, PopOfAFullSizeViewOnlySwellsAndSettles) {
    QSAnimation::animationPopWithBounce(box);
    advance(0.15);
    EXPECT_GT(shownScale(), 1.0);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 1.0);
    advance(0.25);
    EXPECT_DOUBLE_EQ(shownScale(), 1.0);
}

TEST_F(Animations, DismissSwellsThenShrinksAndFadesAndLeavesTheViewInPlace) {
    box->setTransform(QTransform::fromScale(0.7, 0.7));
    int completions = 0;
    QSAnimation::animationDismissWithBounce(box, [&] { ++completions; });
    // No time has passed yet: the call itself puts the view at full size, dropping the 0.7 it had.
    EXPECT_DOUBLE_EQ(shownScale(), 1.0);
    advance(0.2);
    EXPECT_DOUBLE_EQ(shownScale(), 1.1);
    EXPECT_EQ(completions, 0);
    advance(0.2);
    EXPECT_DOUBLE_EQ(shownScale(), 0.5);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box->superview(), window->view());
}

TEST_F(Animations, DismissOfSubviewsMovesOnlyThoseThereAtTheCall) {
    auto* first = new View(QRectF(0, 0, 10, 10));
    auto* second = new View(QRectF(20, 0, 10, 10));
    box->addSubview(first);
    box->addSubview(second);
    int completions = 0;
    QSAnimation::animationDismissSubviewsWithBounce(box, [&] { ++completions; });
    // Added after the call but before any time passes, so it would be caught if the subviews were
    // looked up when the animation starts.
    auto* late = new View(QRectF(40, 0, 10, 10));
    box->addSubview(late);
    advance(0.2);
    EXPECT_DOUBLE_EQ(scaleOf(first->presentationTransform()), 1.1);
    advance(0.2);
    for (View* view : {first, second}) {
        EXPECT_DOUBLE_EQ(scaleOf(view->presentationTransform()), 0.5);
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    }
    EXPECT_DOUBLE_EQ(scaleOf(late->presentationTransform()), 1.0);
    EXPECT_DOUBLE_EQ(late->presentationAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(shownScale(), 1.0);
    // The block runs once for the whole group, not once for the two subviews separately.
    EXPECT_EQ(completions, 1);
}

TEST_F(Animations, CubesRunOnBothViewsAndCallTheirBlocksTwice) {
    auto* other = new View(QRectF(60, 100, 200, 200));
    window->view()->addSubview(other);
    const struct {
        bool toRight;
        TransitionDirection direction;
    } cases[] = {{true, TransitionDirection::FromLeft}, {false, TransitionDirection::FromRight}};
    for (const auto& c : cases) {
        int animations = 0, completions = 0;
        CountingTransitionDelegate delegate;
        // The conditional needs both functions to have the same signature, which lets one call
        // below serve both directions.
        auto run = c.toRight ? &QSAnimation::animationPageCubeToRight : &QSAnimation::animationPageCubeToLeft;
        run(box, other, 0.3, 0, 0, 1, 3, &delegate, [&] { ++animations; }, [&] { ++completions; });
        // The animation block has already run for both views when the call returns; the
        // completions come only after the 0.3 s.
        EXPECT_EQ(animations, 2);
        for (View* view : {box, other}) {
            const Transition* added = TransitionRunner::shared().last(view);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->type, TransitionType::Cube);
            EXPECT_EQ(added->direction, c.direction);
            EXPECT_EQ(added->curve, AnimationCurve::Linear);
            EXPECT_DOUBLE_EQ(added->duration, 0.3);
            EXPECT_TRUE(added->removedOnCompletion);
        }
        advance(0.3);
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(delegate.stops, 2);
        // The transition is removed on completion, so nothing is left running under this key when
        // the next direction starts.
        EXPECT_FALSE(TransitionRunner::shared().isRunning(box, QSAnimation::kTransitionKey));
    }
}

// Indexes 0 to 3 name a curve; 7 stands for an index outside them and must give the default curve.
TEST_F(Animations, CurlsAreKeptWhenDoneAndTheEaseIndexPicksTheTiming) {
    const struct {
        int ease;
        AnimationCurve curve;
    } eases[] = {{0, AnimationCurve::EaseInOut}, {1, AnimationCurve::EaseIn}, {2, AnimationCurve::EaseOut},
                 {3, AnimationCurve::Linear},    {7, AnimationCurve::Default}};
    for (const auto& e : eases) {
        QSAnimation::animationPageCurlDown(box, 0.4, 0, 0.2, 0.8, e.ease, nullptr, {}, {});
        const Transition* down = TransitionRunner::shared().last(box);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->curve, e.curve) << e.ease;
        EXPECT_EQ(down->type, TransitionType::PageCurl);
        EXPECT_EQ(down->direction, TransitionDirection::FromBottom);
        EXPECT_DOUBLE_EQ(down->startProgress, 0.2);
        EXPECT_DOUBLE_EQ(down->endProgress, 0.8);
        EXPECT_FALSE(down->removedOnCompletion);
    }
    // Unlike the downward curl this one takes no start progress: 0.6 is the end, and the start is
    // expected to be 0.
    QSAnimation::animationPageCurlUp(box, 0.4, 0, 0.6, 2, nullptr, {}, {});
    const Transition* up = TransitionRunner::shared().last(box);
    EXPECT_EQ(up->type, TransitionType::PageUnCurl);
    EXPECT_EQ(up->direction, TransitionDirection::FromTop);
    EXPECT_DOUBLE_EQ(up->startProgress, 0);
    EXPECT_DOUBLE_EQ(up->endProgress, 0.6);
    EXPECT_FALSE(up->removedOnCompletion);
}

// Passes when nothing crashes or throws, so time must run past the 0.3 s duration to reach the
// point where the absent blocks and delegate would be called.
TEST_F(Animations, PageTransitionsWithoutBlocksRunSafely) {
    auto* other = new View(QRectF(0, 0, 50, 50));
    window->view()->addSubview(other);
    QSAnimation::animationPageCubeToLeft(box, other, 0.3, 0.1, 0, 1, 3, nullptr, {}, {});
    QSAnimation::animationPageCurlUp(box, 0.3, 0, 1, 0, nullptr, {}, {});
    advance(0.5);
    SUCCEED();
}

}  // namespace
