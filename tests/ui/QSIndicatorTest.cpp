/*
 * Checks QSIndicator, whose three bars step along a figure of eight, and QSIndicator_FullSize, the
 * shared overlay that covers the window while work goes on. Spinner tests move time on and compare
 * the place, turn and step tag of the bars with the positions the spinner itself reports. Overlay
 * tests follow the order set text, start, stop, then drain the main queue, because a stop takes
 * the overlay away only when its queued work runs. The overlay is one object for all these tests,
 * so a test that starts it must also see it removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSIndicator.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSLabel.h"

using platform::ImageView;

namespace {

// A rotation stores its cosine in m11 and its sine in m12, so atan2 gives the angle in radians
// between -pi and pi.
double turnOf(const ImageView* bar) {
    const QTransform t = bar->transform();
    return std::atan2(t.m12(), t.m11());
}

class Spinner : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        spinner = new QSIndicator(QRectF(0, 0, 178, 178));
        window->view()->addSubview(spinner);
    }
    // What a resting bar should show: its index among the spinner's points, its angle in radians
    // and the step kept in its tag.
    struct Expected {
        ImageView* bar;
        int position;
        double turn;
        int step;
    };
    void expectBars(std::initializer_list<Expected> bars, const char* when) {
        for (const Expected& e : bars) {
            const QPointF expected = spinner->centerPoint(e.position);
            // The set and the shown centre must agree, which also proves that the bar is not
            // moving at this moment.
            for (const QPointF& shown : {e.bar->center(), e.bar->presentationCenter()}) {
                EXPECT_NEAR(shown.x(), expected.x(), 1e-9) << when << " step " << e.step;
                EXPECT_NEAR(shown.y(), expected.y(), 1e-9) << when << " step " << e.step;
            }
            // Angles are compared modulo a full turn: a bar read as -pi where pi is expected
            // differs by 2 pi, which leaves 0.
            EXPECT_NEAR(std::remainder(turnOf(e.bar) - e.turn, 2 * M_PI), 0, 1e-9) << when;
            EXPECT_EQ(e.bar->tag(), e.step) << when;
        }
    }
    QSIndicator* spinner = nullptr;
};

TEST_F(Spinner, BarsAndSegmentsFollowTheViewWidth) {
    EXPECT_EQ(spinner->redBar()->bounds().size(), QSizeF(10, 48));
    // The points lie around the centre (89, 89) at offsets of 19 and 38: point 0 is (89 - 19, 89 -
    // 19) and point 3 is the centre itself.
    const QPointF expected[7] = {{70, 70}, {89, 51}, {108, 70}, {89, 89}, {70, 108}, {89, 127}, {108, 108}};
    for (int p = 0; p < 7; ++p) EXPECT_EQ(spinner->centerPoint(p), expected[p]) << p;
    // A view 46 wide scales the lengths by 46 / 178: the bar is about 2.58 wide, and point 5 lies
    // about 9.82 below the centre at 23.
    QSIndicator small(QRectF(0, 0, 46, 46));
    EXPECT_NEAR(small.redBar()->bounds().width(), 10 * 46.0 / 178, 1e-9);
    EXPECT_NEAR(small.centerPoint(5).y(), 23 + 38 * 46.0 / 178, 1e-9);
}

// Steps run from 0 to 7 and wrap, as the blue bar shows by going from 7 to 0. A step is 0.2 s of
// movement and 0.2 s of rest, so steps end at 0.2 s and 0.6 s.
TEST_F(Spinner, ThreeBarsStartAsASnakeAndStepAlongTheEightEveryFourTenths) {
    expectBars({{spinner->redBar(), 0, 0, 0}, {spinner->blueBar(), 3, M_PI / 2, 7}, {spinner->greenBar(), 6, 0, 6}},
               "reset");
    spinner->startAnimating();
    // A second chain would move the bars further than the one step expected below.
    spinner->startAnimating();  // no second chain
    advance(0.1);
    // Half way through the movement the red bar must have left its point.
    EXPECT_NE(spinner->redBar()->presentationCenter(), spinner->centerPoint(0));
    advance(0.1);
    expectBars({{spinner->redBar(), 1, -M_PI / 2, 1},
                {spinner->blueBar(), 0, 0, 0},
                {spinner->greenBar(), 3, M_PI / 2, 7}},
               "after one step");
    advance(0.2);
    expectBars({{spinner->redBar(), 1, -M_PI / 2, 1}}, "during the pause");
    advance(0.2);
    expectBars({{spinner->redBar(), 2, M_PI, 2},
                {spinner->blueBar(), 1, -M_PI / 2, 1},
                {spinner->greenBar(), 0, 0, 0}},
               "after two steps");
}

TEST_F(Spinner, StoppingLeavesTheBarsWhereTheLastFinishedStepPutThem) {
    spinner->startAnimating();
    // This falls in the rest after the first step, so the bars stand at step 1 when they are
    // stopped.
    advance(0.3);
    spinner->stopAnimatingWithHidden(false);
    EXPECT_FALSE(spinner->isHidden());
    // A chain still alive would take at least two more steps in this second.
    advance(1.0);
    expectBars({{spinner->redBar(), 1, -M_PI / 2, 1}}, "stopped");
    spinner->startAnimating();
    expectBars({{spinner->redBar(), 0, 0, 0}}, "restarted from the snake");
    // The restart begins again at step 0; its steps end 0.2 s and 0.6 s later, which puts the red
    // bar at step 2.
    advance(0.2);
    advance(0.4);  // a step of the first run, had it survived, would move the bar twice
    expectBars({{spinner->redBar(), 2, M_PI, 2}}, "one chain after restart");
    spinner->stopAnimatingWithHidden(true);
    EXPECT_TRUE(spinner->isHidden());
}

// The call is given the holder, not the spinner: it has to find the spinner inside, stop it and
// take the holder out of the window.
TEST_F(Spinner, RemovingTheParentStopsItsSpinnerWithoutHidingIt) {
    auto* holder = new platform::View(QRectF(0, 200, 100, 100));
    auto* inner = new QSIndicator(QRectF(0, 0, 46, 46));
    holder->addSubview(inner);
    window->view()->addSubview(holder);
    inner->startAnimating();
    QSIndicator::removeIndicatorWithParentView(holder);
    EXPECT_FALSE(inner->isAnimating());
    EXPECT_FALSE(inner->isHidden());
    EXPECT_EQ(holder->superview(), nullptr);
    // The holder no longer has a superview, so the test deletes it itself.
    delete holder;
}

class BusyOverlay : public testing_support::ScreenFixture {
protected:
    QSIndicator_FullSize& overlay() { return QSIndicator_FullSize::sharedInstance(); }
};

TEST_F(BusyOverlay, IsBuiltOverTheWholeWindow) {
    QSIndicator_FullSize& busy = overlay();
    EXPECT_EQ(busy.frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(busy._pBackView()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_DOUBLE_EQ(busy._pBackView()->alpha(), 0.8);
    // The spinner is 46 by 46 and centred in the 320 by 568 window, whose middle is (160, 284).
    EXPECT_EQ(busy._pIndicator()->frame(), QRectF(160 - 23, 284 - 23, 46, 46));
    // The label is 0.8 of the width, 256, which leaves 32 on either side; its centre at y = 184 is
    // 100 above the middle.
    EXPECT_EQ(busy._pLabel()->frame(), QRectF(32, 184 - 50, 256, 100));
    EXPECT_EQ(busy._pLabel()->textColor(), QColor(Qt::white));
    EXPECT_TRUE(busy._pLabel()->text().isEmpty());
}

TEST_F(BusyOverlay, ShowsDimmedBlocksTouchesAndStopsOnTheMainQueue) {
    window->view()->setBackgroundColor(Qt::white);
    int taps = 0;
    // Lies under the point that is tapped, so it receives the tap only when the overlay is not in
    // the way.
    auto* below = new platform::Button(QRectF(0, 0, 100, 100));
    below->addAction(platform::TouchUpInside, [&](platform::Control*) { ++taps; });
    window->view()->addSubview(below);

    overlay().setText("Loading Account ...");
    overlay().startIndicatorAnimation();
    EXPECT_EQ(overlay().superview(), window->view());
    EXPECT_TRUE(overlay().isAnimating());
    EXPECT_TRUE(overlay()._pIndicator()->isAnimating());
    tap(QPointF(50, 50));
    EXPECT_EQ(taps, 0);
    // The backdrop at alpha 0.8 lets 0.2 of the white through: 255 * 0.2 = 51.
    EXPECT_NEAR(pixelAt(window->renderImage(1), QPointF(5, 5)).red(), 255 * 0.2, 2);

    overlay().stopindicatorAnimation();
    EXPECT_EQ(overlay().superview(), window->view());  // not inside the call
    // The removal was only queued by the stop; it happens here, together with clearing the text.
    testing_support::drainMainQueue();
    EXPECT_EQ(overlay().superview(), nullptr);
    EXPECT_FALSE(overlay().isAnimating());
    EXPECT_TRUE(overlay()._pLabel()->text().isEmpty());
    tap(QPointF(50, 50));
    EXPECT_EQ(taps, 1);

    overlay().stopindicatorAnimation();  // a second stop does nothing
    testing_support::drainMainQueue();
    EXPECT_EQ(overlay().superview(), nullptr);
}

TEST_F(BusyOverlay, AStartCancelsAStopStillOnItsWay) {
    overlay().startIndicatorAnimation();
    overlay().stopindicatorAnimation();
    EXPECT_FALSE(overlay().isAnimating());  // stopping: the next start must not be skipped
    overlay().setText("Uploading Image to Twitter.");
    overlay().startIndicatorAnimation();
    // Runs what the earlier stop had queued. It must notice the newer start and leave both the
    // overlay and its new text alone.
    testing_support::drainMainQueue();
    EXPECT_EQ(overlay().superview(), window->view());
    EXPECT_TRUE(overlay().isAnimating());
    EXPECT_EQ(overlay()._pLabel()->text(), QStringLiteral("Uploading Image to Twitter."));

    overlay().stopindicatorAnimation();
    testing_support::drainMainQueue();
    EXPECT_EQ(overlay().superview(), nullptr);
}

TEST_F(BusyOverlay, AStopFromAnotherThreadIsCarriedOutOnTheMainThread) {
    overlay().startIndicatorAnimation();
    // The instance is fetched on the main thread, so the worker does nothing but request the stop.
    QSIndicator_FullSize* busy = &overlay();
    std::thread worker([busy] { busy->stopindicatorAnimation(); });
    // After the join the request has been made, and the main thread then has to pump its queue for
    // the removal to happen.
    worker.join();
    EXPECT_TRUE(testing_support::pumpUntil([&] { return overlay().superview() == nullptr; }));
}

}  // namespace
