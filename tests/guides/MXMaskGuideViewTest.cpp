/*
 * Steps the drawing demonstration by hand and by timer, and checks where its hand stands and how
 * much trail it has drawn. Each step moves the point count on by two through the 420-entry path,
 * so a full cycle takes 210 ticks. The clock is stepped, which lets the timer tests count firings
 * exactly. The last two tests look at the trail view alone.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "guides/MXMaskGuideView.h"
#include "guides/MXMaskGuideViewPath.h"
#include "guides/QSDrawView.h"
#include "platform/Clock.h"
#include "platform/view/ImageView.h"

namespace {

class MXMaskGuideViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        demo.reset(MXMaskGuideView::loadFromLayout());
        ASSERT_NE(demo, nullptr);
    }
    void TearDown() override {
        // The demonstration is destroyed while the clock is still stepped, so a timer it holds
        // goes before real time returns.
        demo.reset();
        platform::Clock::shared().setStepped(false);
    }

    // Calls the step directly, with no timer involved.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) demo->animatedHand();
    }
    QPointF hand() const { return demo->guideHand()->center(); }
    // The trail stores a start and an end point for each segment.
    size_t segments() const { return demo->drawView()->points().size() / 2; }

    std::unique_ptr<MXMaskGuideView> demo;
};

void expectNear(const QPointF& actual, const QPointF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST_F(MXMaskGuideViewTest, LoadsItsTrailAndHandFromTheInterfaceFile) {
    ASSERT_NE(demo->drawView(), nullptr);
    ASSERT_NE(demo->guideHand(), nullptr);
    EXPECT_TRUE(demo->drawView()->isRecording());
    EXPECT_FALSE(demo->guideHand()->image().isNull());
    EXPECT_FALSE(demo->isAnimating());
}

// The first tick moves the count from 0 to 2, so the hand starts at entry 2, (233, 176), shown at
// (117.2, 106.4). The first segment ends at entry 3.
TEST_F(MXMaskGuideViewTest, FirstPassStartsAtTheThirdPointAndTurnsAtTheMarker) {
    ticks(1);
    expectNear(hand(), QPointF(117.2, 106.4));
    ASSERT_EQ(segments(), 1u);
    expectNear(demo->drawView()->points()[1], MXMaskGuideViewPath::displayPoint(MXMaskGuideViewPath::points()[3]));
    // After 96 ticks the count is 192. The next tick reaches entry 194, the marker, which flips
    // the direction without moving the hand or adding a segment.
    ticks(95);
    const QPointF beforeTurn = hand();
    ticks(1);  // tick 97: the turn marker
    EXPECT_TRUE(demo->isReverse());
    EXPECT_EQ(hand(), beforeTurn);
    EXPECT_EQ(segments(), 96u);
    ticks(1);  // tick 98: the mirrored inside of the leg
    expectNear(hand(), QPointF(121.6, 198.8));
    EXPECT_EQ(segments(), 97u);
}

TEST_F(MXMaskGuideViewTest, PausesAtTheMirroredHeadThenStartsOverWithAnEmptyTrail) {
    // The marker is tick 97 and the mirrored outline takes 96 more, so tick 194 is the first of 16
    // pause ticks. The 15 that follow bring the total to 209 and the count to 418, the last even
    // index of the path.
    ticks(97 + 96 + 1);  // through the mirrored outline to the first pause tick
    expectNear(hand(), QPointF(123.2, 106));
    ticks(15);
    expectNear(hand(), QPointF(123.2, 106));
    EXPECT_EQ(demo->pointCount(), 418);
    ticks(1);  // the reset: back to the start, the trail cleared, one new segment
    EXPECT_EQ(demo->pointCount(), 0);
    EXPECT_FALSE(demo->isReverse());
    EXPECT_EQ(segments(), 1u);
    expectNear(hand(), MXMaskGuideViewPath::displayPoint(QPointF(236, 175)));
    // Unlike the very first pass, which begins at entry 2, later passes begin at entry 0. The
    // cycle therefore ends on the same state as the reset.
    ticks(210);  // a whole cycle of 210 ticks later it is back at the start
    EXPECT_EQ(demo->pointCount(), 0);
    EXPECT_EQ(segments(), 1u);
}

TEST_F(MXMaskGuideViewTest, TimerStepsEveryThreeHundredthsAndStopsWhereItIs) {
    demo->animateGuide(true);
    demo->animateGuide(true);  // no second timer
    // The extra millisecond keeps the tenth firing inside the interval despite rounding. Ten
    // firings make 20; a second timer would have made 40.
    platform::Clock::shared().advance(0.03 * 10 + 0.001);
    EXPECT_EQ(demo->pointCount(), 20);
    demo->animateGuide(false);
    EXPECT_FALSE(demo->isAnimating());
    platform::Clock::shared().advance(1.0);
    EXPECT_EQ(demo->pointCount(), 20);
    EXPECT_EQ(segments(), 10u);
    // Starting again continues from the stored count and keeps the trail, so one firing gives 22
    // and an eleventh segment.
    demo->animateGuide(true);
    platform::Clock::shared().advance(0.03 + 0.001);
    EXPECT_EQ(demo->pointCount(), 22);
    EXPECT_EQ(segments(), 11u);
}

TEST_F(MXMaskGuideViewTest, GoingAwayStopsTheTimer) {
    demo->animateGuide(true);
    EXPECT_EQ(platform::Clock::shared().pendingTimers(), 1u);
    demo.reset();
    EXPECT_EQ(platform::Clock::shared().pendingTimers(), 0u);
}

// A trail built with the plain constructor drops its lines, whereas one from fromLayout() records
// them.
TEST(QSDrawView, MadeInCodeItRecordsNothing) {
    QSDrawView trail(QRectF(0, 0, 100, 100));
    trail.drawLine(QPointF(10, 50), QPointF(90, 50));
    EXPECT_FALSE(trail.isRecording());
    EXPECT_TRUE(trail.points().empty());
}

TEST(QSDrawView, StrokesRedAtTheFingertip) {
    std::unique_ptr<QSDrawView> trail(QSDrawView::fromLayout());
    trail->setFrame(QRectF(0, 0, 100, 100));
    trail->drawLine(QPointF(20, 60), QPointF(80, 60));
    const QImage image = trail->snapshot(1.0);
    // The line given at y 60 is stroked around y 36 and covers about 32 to 40. Row 33 is therefore
    // inked, while rows 44 and 60 stay clear.
    const QColor onLine = image.pixelColor(50, 36);  // 24 points above the points given
    EXPECT_GT(onLine.red(), 140);
    EXPECT_LT(onLine.green(), 20);
    EXPECT_NEAR(onLine.alphaF(), 0.6, 0.05);
    EXPECT_EQ(image.pixelColor(50, 60).alpha(), 0) << "nothing at the points themselves";
    EXPECT_GT(image.pixelColor(50, 33).alpha(), 0) << "eight points wide";
    EXPECT_EQ(image.pixelColor(50, 44).alpha(), 0);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
}

}  // namespace
