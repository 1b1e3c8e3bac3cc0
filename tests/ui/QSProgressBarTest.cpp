/*
 * Drives the shared QSProgressBar by advancing time by hand and checks its layout, its counting
 * and its way in and out. The bar counts up one percent per tick towards a target and stops there.
 * A dismissal raises the target to 100, waits for the count to arrive, plays an exit of 0.4
 * seconds, takes the container out of the window and then calls the completion.
 */
#include <gtest/gtest.h>

#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "ui/QSLabel.h"
#include "ui/QSProgressBar.h"

namespace {

// The default estimate of 5 seconds spread over 100 percent gives 0.05 seconds per step, so
// ticks(n) moves the count by n until the target is reached.
constexpr double kTick = 0.05;

// The bar is the process's one: each test starts from a new one.
class ProgressBar : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        bar().resetForTesting();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the bar is reset before the base fixture takes down its
        // own part.
        bar().resetForTesting();
        ScreenFixture::TearDown();
    }
    QSProgressBar& bar() { return QSProgressBar::sharedInstance(); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) advance(kTick);
    }
};

TEST_F(ProgressBar, IsBuiltFromThirdSizedImagesAroundTheScreenCentre) {
    QSProgressBar& progress = bar();
    EXPECT_EQ(progress.container()->frame(), QRectF(0, 0, 320, 568));
    // 179 is 0.7 of 255, rounded up from 178.5.
    EXPECT_EQ(progress.container()->backgroundColor().alpha(), 179);
    // progress_base is 600 x 60 and the caps 30 x 60: 198 x 19 and 9 x 19.
    EXPECT_EQ(progress.barView()->bounds().size(), QSizeF(198, 19));
    EXPECT_EQ(progress.barView()->center(), QPointF(160, 284));
    // The fillable width is what the two caps leave of the base: 198 - 2 x 9 = 180.
    EXPECT_EQ(progress.barSize(), QSizeF(180, 19));
    EXPECT_EQ(progress.filledBar()->frame().topLeft(), QPointF(8, 0));
    EXPECT_TRUE(progress.filledBar()->clipsToBounds());
    EXPECT_EQ(progress.tail()->bounds().size(), QSizeF(10, 19));
    EXPECT_EQ(progress.percentLabel()->frame(), QRectF(-45, 0, 50, 19));
    EXPECT_EQ(progress.percentLabel()->font(), platform::Font("DINEngschriftStd", 12));
    EXPECT_EQ(progress.descriptionLabel()->text(), "Processing...");
    EXPECT_EQ(progress.descriptionLabel()->frame(), QRectF(8, -40, 200, 30));
    EXPECT_DOUBLE_EQ(progress._totalEstimatedTime(), 5.0);
    EXPECT_EQ(progress.targetProgress(), 3);
}

TEST_F(ProgressBar, TargetsAreKeptBetweenThreeAndAHundred) {
    const struct {
        int asked, target;
    } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {57, 57}, {100, 100}, {250, 100}};
    for (const auto& c : cases) {
        bar().setCurrentProgress(c.asked);
        EXPECT_EQ(bar().targetProgress(), c.target) << c.asked;
    }
}

TEST_F(ProgressBar, FilledWidthIsAlwaysEven) {
    const struct {
        // An odd whole width is raised by one and an even one kept: 33.33 and 33 both end at 34,
        // while 178.2 ends at 178.
        double width;
        int percent, filled;
    } cases[] = {{101, 33, 34}, {100, 33, 34}, {180, 50, 90}, {180, 99, 178}, {180, 100, 180}, {180, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(QSProgressBar::filledWidth(c.width, c.percent), c.filled);
}

TEST_F(ProgressBar, RunsOneStepPerTickUpToTheTargetAndWaitsThere) {
    bar().showProgress();
    EXPECT_EQ(bar().container()->superview(), window->view());
    EXPECT_EQ(bar().getCurrentProgress(), 0);
    EXPECT_EQ(bar().filledBar()->bounds().width(), 0);
    bar().setCurrentProgress(99);
    ticks(98);
    EXPECT_EQ(bar().getCurrentProgress(), 98);
    ticks(1);
    EXPECT_EQ(bar().getCurrentProgress(), 99);
    EXPECT_EQ(bar().percentLabel()->text(), "99 %");
    EXPECT_EQ(bar().filledBar()->bounds().width(), 178);
    // The tail follows the filled part, which starts at 8 and is 178 wide, and overlaps its end by
    // one point.
    EXPECT_DOUBLE_EQ(bar().tail()->frame().x(), 8 + 178 - 1);
    EXPECT_FALSE(bar().isTicking());
    // Time going on after the target is reached must not move the count.
    ticks(10);
    EXPECT_EQ(bar().getCurrentProgress(), 99);
}

TEST_F(ProgressBar, ALowerTargetStillMovesOneStepThenStops) {
    bar().showProgress();
    bar().setCurrentProgress(50);
    ticks(50);
    // The count stands at 50, already past the new target. Setting a target starts the ticking
    // again, and the target is compared after the step, so the count reaches 51 before it stops.
    bar().setCurrentProgress(10);
    ticks(5);
    EXPECT_EQ(bar().getCurrentProgress(), 51);
}

TEST_F(ProgressBar, ANewEstimatedTimeChangesThePace) {
    bar().showProgress();
    bar().setCurrentProgress(100);
    bar().set_totalEstimatedTime(10.0);
    // 10 seconds over 100 percent is 0.1 seconds per step. The change comes after the target was
    // set, and at the old pace the count would be 20 by now.
    advance(0.1 * 10);
    EXPECT_EQ(bar().getCurrentProgress(), 10);
}

TEST_F(ProgressBar, DismissalWaitsForAHundredThenBouncesOutThenRemovesThenCompletes) {
    bar().showProgress();
    bar().setCurrentProgress(99);
    ticks(99);
    bar().setCurrentProgress(100);
    bool removedBeforeCompletion = false;
    int completions = 0;
    bar().dismissProgress([&] {
        ++completions;
        // Looked up inside the completion, because afterwards the order of removal and call could
        // no longer be told.
        removedBeforeCompletion = bar().container()->superview() == nullptr;
    });
    // The count is still 99, so the exit has not begun.
    EXPECT_EQ(completions, 0);
    ticks(1);
    EXPECT_EQ(bar().getCurrentProgress(), 100);
    // The exit has two halves of 0.2 seconds: at the end of the first the bar has grown to 1.1, at
    // the end of the second it is invisible and removed.
    advance(0.2);
    EXPECT_DOUBLE_EQ(bar().barView()->presentationTransform().m11(), 1.1);
    EXPECT_EQ(completions, 0);
    advance(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(removedBeforeCompletion);
    EXPECT_DOUBLE_EQ(bar().barView()->alpha(), 0);
}

TEST_F(ProgressBar, DismissingBelowTheTargetOfAHundredStillEnds) {
    bar().showProgress();
    bar().setCurrentProgress(40);
    ticks(40);
    int completions = 0;
    bar().dismissProgress([&] { ++completions; });
    EXPECT_EQ(bar().targetProgress(), 100);
    // The dismissal itself set the target to 100, so the 60 steps missing from 40 are run before
    // the exit.
    ticks(60);
    advance(0.4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bar().container()->superview(), nullptr);
}

TEST_F(ProgressBar, ShowingAgainPopsTheBarBackFromItsDismissal) {
    bar().showProgress();
    bar().setCurrentProgress(100);
    bar().dismissProgress({});
    ticks(100);
    advance(0.4);
    bar().showProgress();
    EXPECT_EQ(bar().percentLabel()->text(), "0 %");
    // The dismissal left the bar at alpha 0, so showing it again has to bring alpha and scale back
    // to 1.
    advance(0.4);
    EXPECT_DOUBLE_EQ(bar().barView()->presentationAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(bar().barView()->presentationTransform().m11(), 1.0);
}

TEST_F(ProgressBar, TheOverlayDimsTheWindow) {
    window->view()->setBackgroundColor(Qt::white);
    bar().showProgress();
    advance(0.4);
    const QImage shown = window->renderImage(1);
    // White seen through an overlay of 0.7 opacity leaves 255 x 0.3 = 76.5; the tolerance takes up
    // rounding in the blending.
    EXPECT_NEAR(pixelAt(shown, QPointF(10, 10)).red(), 255 * 0.3, 2);
    // The bar's base is drawn in the middle.
    EXPECT_NE(pixelAt(shown, QPointF(160, 284)), pixelAt(shown, QPointF(10, 10)));
}

}  // namespace
