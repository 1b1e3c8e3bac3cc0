/*
 * Checks QSCoverFlow, which stacks pages and turns them one at a time about an edge. Tests fill
 * the flow with plain pages, then turn them by a direct page change, by a progress value set by
 * hand, by a timed animation or by a pan. They read the resulting angles, depths and back sides
 * from the flow and its items. A recording delegate keeps the reported page numbers in order, so
 * missing, repeated and unwanted reports all show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "ui/QSCoverFlow.h"
#include "ui/QSCoverFlowDelegate.h"
#include "ui/QSCoverFlowItem.h"

namespace {

class Page : public QSCoverFlowItem {
public:
    // The page makes its own view here, of a fixed size smaller than the flow.
    void loadView() override { setView(new platform::View(QRectF(0, 0, 100, 150))); }
};

class RecordingDelegate : public QSCoverFlowDelegate {
public:
    void onPageChanged(QSCoverFlow*, int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

class CoverFlow : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        flow = new QSCoverFlow(QRectF(0, 100, 320, 300));
        window->view()->addSubview(flow);
        flow->setDelegate(&delegate);
    }
    // Replaces the flow's items with the given number of new pages; page numbers count from 0 in
    // this order.
    void fill(int count) {
        std::vector<QSCoverFlowItem*> pages;
        for (int i = 0; i < count; ++i) pages.push_back(new Page);
        flow->setItems(pages);
    }
    QSCoverFlow* flow = nullptr;
    RecordingDelegate delegate;
};

TEST_F(CoverFlow, StartsWithTheSettingsOfTheToolkit) {
    EXPECT_EQ(flow->currentPage(), 0);
    EXPECT_EQ(flow->pageCount(), 0);
    EXPECT_DOUBLE_EQ(flow->animationSpeed(), 0.5);
    EXPECT_DOUBLE_EQ(flow->translateZ(), 60);
    EXPECT_DOUBLE_EQ(flow->perspective(), 500);
    EXPECT_DOUBLE_EQ(flow->rightDegree(), -100);
    EXPECT_EQ(flow->coverBackSideColor(), QColor::fromRgbF(70 / 255.0, 66 / 255.0, 61 / 255.0));
    EXPECT_EQ(flow->getCurrentPageItem(), nullptr);
    // With no pages the call must neither turn anything nor reach the delegate.
    flow->goNextPage();  // nothing to turn
    EXPECT_TRUE(delegate.pages.empty());
}

TEST_F(CoverFlow, PagesStackWithTheRestFannedOutAndTintedDeeperTheFurther) {
    fill(3);
    EXPECT_EQ(flow->getCurrentPageItem(), flow->items()[0]);
    EXPECT_DOUBLE_EQ(flow->pageAngle(0), 0);
    // The next page rests at the right-hand angle of -100 degrees and the one after it 5 degrees
    // further, at -105.
    EXPECT_DOUBLE_EQ(flow->pageAngle(1), -100);
    EXPECT_DOUBLE_EQ(flow->pageAngle(2), -105);
    EXPECT_TRUE(flow->items()[0]->backSideView()->isHidden());
    EXPECT_FALSE(flow->items()[1]->backSideView()->isHidden());
    // The anchor is the middle of the right edge, so the page swings about that edge and not about
    // its centre.
    EXPECT_EQ(flow->items()[1]->view()->anchorPoint(), QPointF(1, 0.5));
    EXPECT_DOUBLE_EQ(flow->items()[0]->view()->zPosition(), -3000);
    // The depth falls by 10000 with the index: page 2 gets 110000 - 20000 = 90000.
    EXPECT_DOUBLE_EQ(flow->items()[2]->view()->zPosition(), -2 * 10000 + 110000);
    // Factors 4/3 (clamped), 3/3 and 2/3 of the back colour.
    EXPECT_EQ(flow->items()[0]->backSideView()->backgroundColor(),
              QColor::fromRgbF(70 * 4 / 3.0 / 255, 66 * 4 / 3.0 / 255, 61 * 4 / 3.0 / 255));
    // With 3 pages the factor for page i is (4 - i) / 3, so page 2 gets 2/3 and its red part is 70
    // * 2 / 3, about 46.7.
    EXPECT_EQ(flow->items()[2]->backSideView()->backgroundColor(),
              QColor::fromRgbF(70 * 2 / 3.0 / 255, 66 * 2 / 3.0 / 255, 61 * 2 / 3.0 / 255));
}

TEST_F(CoverFlow, TurnsAreRefusedAtTheEnds) {
    fill(2);
    EXPECT_FALSE(flow->initFlip(QSCoverFlow::FlipBackward));
    EXPECT_TRUE(flow->initFlip(QSCoverFlow::FlipForward));
    // Without animation the change takes effect in the call, and the delegate is told of page 1
    // before any time passes.
    flow->setPage(1, false);
    EXPECT_FALSE(flow->initFlip(QSCoverFlow::FlipForward));
    EXPECT_EQ(delegate.pages, std::vector<int>({1}));
    // Pages 5 and -1 do not exist and page 1 is already current; the second that follows gives a
    // wrongly started turn time to report.
    flow->setPage(5, true);
    flow->setPage(-1, true);
    flow->setPage(1, true);
    advance(1);
    EXPECT_EQ(delegate.pages, std::vector<int>({1}));
}

// The angle runs from -100 to 0 with the progress. At 0.05 it is -95, still beyond the vertical at
// -90, so the back shows; at 0.5 it is -50 and the front shows.
TEST_F(CoverFlow, TheTurningPageFollowsTheProgressAndDropsBackPastTheVertical) {
    fill(3);
    ASSERT_TRUE(flow->initFlip(QSCoverFlow::FlipForward));
    flow->setFlipProgress(0.05, false);
    EXPECT_DOUBLE_EQ(flow->pageAngle(1), -95);
    EXPECT_DOUBLE_EQ(flow->items()[1]->view()->zPosition(), QSCoverFlow::kTurnedOverZ);
    EXPECT_FALSE(flow->items()[1]->backSideView()->isHidden());
    flow->setFlipProgress(0.5, false);
    EXPECT_DOUBLE_EQ(flow->pageAngle(1), -50);
    EXPECT_DOUBLE_EQ(flow->items()[1]->view()->zPosition(), QSCoverFlow::kTurningZ);
    EXPECT_TRUE(flow->items()[1]->backSideView()->isHidden());
    // The page behind moves up by 5 degrees over a full turn, so half the progress takes it from
    // -105 to -102.5.
    EXPECT_DOUBLE_EQ(flow->pageAngle(2), -105 + 2.5);
    // The layer takes radians, while the flow gives its angles in degrees.
    EXPECT_DOUBLE_EQ(flow->items()[1]->view()->layerTransform().rotationY, -50 * M_PI / 180);
    EXPECT_DOUBLE_EQ(flow->items()[1]->view()->layerTransform().perspective, 500);
}

TEST_F(CoverFlow, AnAnimatedTurnTakesTheSpeedAndTellsTheDelegate) {
    fill(3);
    flow->goNextPage();
    advance(0.25);
    // Half of the 0.5 s turn has passed; the page change is reported only when the turn has
    // finished.
    EXPECT_TRUE(delegate.pages.empty());
    advance(0.25);
    EXPECT_EQ(delegate.pages, std::vector<int>({1}));
    EXPECT_EQ(flow->currentPage(), 1);
    EXPECT_DOUBLE_EQ(flow->pageAngle(1), 0);
    flow->goPrevPage();
    advance(0.5);
    EXPECT_EQ(flow->currentPage(), 0);
    EXPECT_DOUBLE_EQ(flow->pageAngle(1), -100);
}

TEST_F(CoverFlow, AMultiPageTurnTurnsOneAfterAnotherTellingEachTime) {
    // Going from page 0 to page 3 takes three turns of 0.5 s, so 1.5 s in all, with a report after
    // each.
    fill(4);
    flow->setPage(3, true);
    advance(0.5);
    EXPECT_EQ(flow->currentPage(), 1);
    advance(1.0);
    EXPECT_EQ(delegate.pages, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(flow->getCurrentPageItem(), flow->items()[3]);
}

TEST_F(CoverFlow, APanPastHalfTurnsAndAShorterOneSpringsBack) {
    fill(3);
    // Leftwards turns forward: 200 of 320 points is past half.
    press(QPointF(300, 250));
    // The drag from 300 to 100 covers 200 / 320 = 0.625 of the width, which is enough to complete
    // the turn.
    moveTo(QPointF(250, 250));
    moveTo(QPointF(100, 250));
    release(QPointF(100, 250));
    advance(0.5);
    EXPECT_EQ(flow->currentPage(), 1);
    // Rightwards, less than half: back to where it was.
    press(QPointF(50, 250));
    // This drag covers 100 / 320, about 0.31 of the width, so letting go must bring the page back.
    moveTo(QPointF(80, 250));
    moveTo(QPointF(150, 250));
    // The page has to follow the finger first; otherwise the spring back would pass without any
    // movement.
    EXPECT_LT(flow->pageAngle(1), 0);
    release(QPointF(150, 250));
    advance(0.5);
    EXPECT_EQ(flow->currentPage(), 1);
    EXPECT_DOUBLE_EQ(flow->pageAngle(1), 0);
    EXPECT_EQ(delegate.pages, std::vector<int>({1}));
}

}  // namespace
