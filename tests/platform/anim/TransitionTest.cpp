/*
 * Runs transitions on a red card that turns blue and judges them by pixels of the rendered window.
 * A test builds a one second linear Transition, adds it to the card, changes the colour, then
 * advances the clock and samples points. Because the curve is linear, advance(0.5) lands exactly
 * halfway. The didStop callback writes into the fixture's stops list, which shows whether a
 * transition ran to its end (true) or was cut off (false).
 */
#include <gtest/gtest.h>

#include "platform/anim/TransitionRunner.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

const QColor kBefore(255, 0, 0);
const QColor kAfter(0, 0, 255);

class Transitions : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The card spans 60 to 260 both ways, so (160, 160) is its centre and x 270 lies just
        // outside.
        card = new View(QRectF(60, 60, 200, 200));
        card->setBackgroundColor(kBefore);
        window->view()->addSubview(card);
    }

    Transition make(TransitionType type, TransitionDirection direction = TransitionDirection::FromRight) {
        Transition t;
        t.type = type;
        t.direction = direction;
        t.duration = 1.0;
        t.curve = AnimationCurve::Linear;
        t.didStop = [this](bool finished) { stops.push_back(finished); };
        return t;
    }

    void start(const Transition& t) {
        // The transition has to be added before the colour changes: the look at this moment is the
        // old one, and blue becomes the new one.
        card->addTransition(t, "pageCurlAnimation");
        card->setBackgroundColor(kAfter);
    }

    QColor at(const QPointF& p) { return pixelAt(window->renderImage(1), p); }
    // Lets each channel be off by up to 11; alpha is not compared.
    static bool near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
    }

    View* card = nullptr;
    std::vector<bool> stops;
};

TEST_F(Transitions, EveryTypeEndsOnTheNewLookAndReportsFinished) {
    for (TransitionType type : {TransitionType::Fade, TransitionType::Push, TransitionType::MoveIn, TransitionType::Reveal,
                                TransitionType::Cube, TransitionType::PageCurl, TransitionType::PageUnCurl}) {
        card->setBackgroundColor(kBefore);
        stops.clear();
        start(make(type));
        EXPECT_TRUE(TransitionRunner::shared().isRunning(card)) << Transition::typeName(type).toStdString();
        advance(1.0);
        EXPECT_FALSE(TransitionRunner::shared().isRunning(card));
        EXPECT_EQ(stops, std::vector<bool>{true}) << Transition::typeName(type).toStdString();
        EXPECT_TRUE(near(at(QPointF(160, 160)), kAfter)) << Transition::typeName(type).toStdString();
        EXPECT_TRUE(card->isVisible());
    }
}

TEST_F(Transitions, PushFromTheRightShowsBothHalvesMidway) {
    start(make(TransitionType::Push, TransitionDirection::FromRight));
    EXPECT_TRUE(near(at(QPointF(160, 160)), kBefore));
    advance(0.5);
    // Halfway, the push has moved 100 of the card's 200 points: the old look fills x 60 to 160 and
    // the new one 160 to 260. The points 110 and 210 are the middles of the two halves.
    EXPECT_TRUE(near(at(QPointF(110, 160)), kBefore));
    EXPECT_TRUE(near(at(QPointF(210, 160)), kAfter));
    EXPECT_EQ(at(QPointF(270, 160)), QColor(Qt::black));  // nothing spills outside the view
}

TEST_F(Transitions, PushFromTheTopBringsTheNewLookDownFromAbove) {
    start(make(TransitionType::Push, TransitionDirection::FromTop));
    advance(0.5);
    EXPECT_TRUE(near(at(QPointF(160, 110)), kAfter));
    EXPECT_TRUE(near(at(QPointF(160, 210)), kBefore));
}

TEST_F(Transitions, FadeBlendsBothLooks) {
    start(make(TransitionType::Fade));
    advance(0.5);
    const QColor mid = at(QPointF(160, 160));
    // An even mix of full red and full blue has about 127 in both channels, so a floor of 60
    // leaves plenty of room.
    EXPECT_GT(mid.red(), 60);
    EXPECT_GT(mid.blue(), 60);
}

TEST_F(Transitions, CurlUpLiftsTheOldPageFromTheBottom) {
    start(make(TransitionType::PageCurl));
    advance(0.5);
    EXPECT_TRUE(near(at(QPointF(160, 80)), kBefore));
    EXPECT_TRUE(near(at(QPointF(160, 250)), kAfter));
}

TEST_F(Transitions, ProgressRangeAndKeptEndPicture) {
    Transition curl = make(TransitionType::PageCurl);
    curl.startProgress = 0;
    curl.endProgress = 0.5;
    curl.removedOnCompletion = false;
    start(curl);
    advance(1.0);
    EXPECT_EQ(stops, std::vector<bool>{true});
    // The kept transition stays at its end progress even though didStop has already reported true.
    // Removing it under the key it was added with brings back the plain blue card.
    EXPECT_NEAR(TransitionRunner::shared().progress(card), 0.5, 1e-9);
    EXPECT_TRUE(near(at(QPointF(160, 80)), kBefore));  // held half curled
    card->removeAnimation("pageCurlAnimation");
    EXPECT_TRUE(near(at(QPointF(160, 80)), kAfter));
}

TEST_F(Transitions, ANewTransitionOnTheSameViewStopsTheRunningOneUnfinished) {
    start(make(TransitionType::Fade));
    advance(0.3);
    start(make(TransitionType::Cube, TransitionDirection::FromLeft));
    // The replaced fade reports false at once, before the clock moves again.
    EXPECT_EQ(stops, std::vector<bool>{false});
    advance(1.0);
    EXPECT_EQ(stops, (std::vector<bool>{false, true}));
    EXPECT_EQ(TransitionRunner::shared().last(card)->type, TransitionType::Cube);
}

TEST_F(Transitions, CurveIndexPicksTheTiming) {
    EXPECT_EQ(curveFromIndex(0), AnimationCurve::EaseInOut);
    EXPECT_EQ(curveFromIndex(1), AnimationCurve::EaseIn);
    EXPECT_EQ(curveFromIndex(2), AnimationCurve::EaseOut);
    EXPECT_EQ(curveFromIndex(3), AnimationCurve::Linear);
    // The value 7 lies beyond the four indexes above and gives Default rather than a failure.
    EXPECT_EQ(curveFromIndex(7), AnimationCurve::Default);
    bool known = false;
    EXPECT_EQ(Transition::typeFromName("pageUnCurl", &known), TransitionType::PageUnCurl);
    EXPECT_TRUE(known);
    // Only the flag counts for an unknown name, so the returned type is ignored.
    Transition::typeFromName("ripple", &known);
    EXPECT_FALSE(known);
}

}  // namespace
