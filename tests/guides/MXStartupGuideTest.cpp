/*
 * Steps the startup guide through a 320 by 568 window with simulated taps and a clock that the
 * tests move by hand. A step is requested with showGuide, built later on the main queue and read
 * back as a base view that covers the window. From there the tests follow its touches: to the
 * screen below, to a bounce that removes the step, or to the buttons of step 0. Because building
 * is deferred, a check made before the queue is drained still sees the old state.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "foundation/LocaleManager.h"
#include "guides/MXMaskGuideView.h"
#include "guides/MXStartupGuide.h"
#include "ui/QSTriangle.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "tests/guides/GuideScreenFixture.h"

namespace {

class MXStartupGuideTest : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        // The base comes first because makeGuide dereferences settings.
        GuideScreenFixture::SetUp();
        makeGuide();
    }
    void TearDown() override {
        // The guide was built on *settings and its callback writes to this fixture, so it goes
        // while both are still in place.
        guide.reset();
        GuideScreenFixture::TearDown();
    }

    // The callback captures this, so a guide must not outlive the fixture. Actions are kept as
    // std::string to compare directly with the literals in the expected vectors.
    void makeGuide() {
        guide = std::make_unique<MXStartupGuide>(*settings, [this](int category, const QString& action) {
            events.emplace_back(category, action.toStdString());
        });
    }

    // Requests a step and lets the main queue build it.
    MXTouchToCloseView* show(int step) {
        guide->showGuide(step);
        // showGuide only queues the step; without draining, the next line would return the state
        // before the request. With the guide off the result is null.
        testing_support::drainMainQueue(5);
        return guide->currentGuideView();
    }

    // Looks at direct subviews only, and the cast drops others such as the button from
    // addScreenButton. Counting here catches a replaced base left on screen, which
    // currentGuideView alone would not reveal.
    std::vector<MXTouchToCloseView*> guideViews() const {
        std::vector<MXTouchToCloseView*> views;
        for (platform::View* view : window->view()->subviews()) {
            if (auto* base = qobject_cast<MXTouchToCloseView*>(view)) views.push_back(base);
        }
        return views;
    }

    // A button on the screen below the guide that counts its taps.
    platform::Button* addScreenButton(const QRectF& frame) {
        auto* button = new platform::Button(frame);
        button->addAction(platform::TouchUpInside, [this](platform::Control*) { ++screenTaps; });
        window->view()->addSubview(button);
        return button;
    }

    std::unique_ptr<MXStartupGuide> guide;
    std::vector<std::pair<int, std::string>> events;
    int screenTaps = 0;
};

TEST_F(MXStartupGuideTest, WithTheGuideOffStepsAreRecordedButNotShown) {
    settings->setProperty(PROPERTY_GUIDE, false);
    for (int step = 0; step <= 11; ++step) {
        EXPECT_EQ(show(step), nullptr) << step;
        EXPECT_EQ(guide->lastGuide(), step);
    }
    EXPECT_TRUE(guideViews().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(MXStartupGuideTest, EachStepGetsAFullWindowBaseWithItsTouchRule) {
    struct Case {
        int step;
        bool takesTouches;
        bool closesOnTouch;
    };
    // The table holds three kinds of step: 0 takes touches but stays, 5, 6, 8 and 11 take a touch
    // and close, and the other seven let touches through.
    const Case cases[] = {{0, true, false},  {1, false, false}, {2, false, false},  {3, false, false},
                          {4, false, false}, {5, true, true},   {6, true, true},    {7, false, false},
                          {8, true, true},   {9, false, false}, {10, false, false}, {11, true, true}};
    for (const Case& c : cases) {
        settings->setProperty(PROPERTY_GUIDE, true);  // the last step turns it off
        MXTouchToCloseView* base = show(c.step);
        ASSERT_NE(base, nullptr) << c.step;
        ASSERT_EQ(guideViews().size(), 1u) << "a new step replaces the last one";
        EXPECT_EQ(base->tag(), c.step);
        EXPECT_EQ(base->frame(), QRectF(0, 0, 320, 568));
        EXPECT_EQ(base->isUserInteractionEnabled(), c.takesTouches) << c.step;
        EXPECT_EQ(base->touchToClose(), c.closesOnTouch) << c.step;
        EXPECT_EQ(guide->isTouchToClose(), c.closesOnTouch) << c.step;
        EXPECT_EQ(base->backgroundColor(), c.step == 0 ? QColor::fromRgbF(0, 0, 0, 0.7) : QColor(Qt::transparent));
        EXPECT_EQ(guide->lastGuide(), c.step);
    }
}

TEST_F(MXStartupGuideTest, PassingStepsLetTouchesReachTheScreen) {
    addScreenButton(QRectF(0, 300, 320, 40));
    for (int step : {1, 2, 3, 4, 7, 9, 10}) {
        show(step);
        advance(0.5);
        const int before = screenTaps;
        tap(QPointF(10, 320));
        EXPECT_EQ(screenTaps, before + 1) << step;
        EXPECT_NE(guide->currentGuideView(), nullptr) << step << " stays until the next step";
    }
}

TEST_F(MXStartupGuideTest, ClosingStepsTakeTheTouchAndBounceOut) {
    addScreenButton(QRectF(0, 300, 320, 40));
    for (int step : {5, 6, 8, 11}) {
        settings->setProperty(PROPERTY_GUIDE, true);
        // A QPointer turns null when the view is destroyed, which is how the removal is seen
        // below; a plain pointer would dangle.
        QPointer<MXTouchToCloseView> base = show(step);
        advance(1.0);
        tap(QPointF(10, 320));
        EXPECT_EQ(screenTaps, 0) << step;
        // The bounce is sampled 0.1 s after the tap, while the content is slightly enlarged. After
        // 0.35 s more, 0.45 s in all, the base must be gone.
        advance(0.1);
        ASSERT_TRUE(base) << step;
        const double swelling = base->subviews().front()->presentationTransform().m11();
        EXPECT_GT(swelling, 1.0) << step;
        EXPECT_LT(swelling, 1.1) << step;
        advance(0.35);
        testing_support::GuideScreenFixture::settleDeletions();
        EXPECT_FALSE(base) << step;
        EXPECT_EQ(guide->currentGuideView(), nullptr) << step;
    }
}

TEST_F(MXStartupGuideTest, WelcomeBlocksTheScreenUntilOk) {
    addScreenButton(QRectF(0, 0, 320, 40));
    show(0);
    advance(1.0);
    tap(QPointF(10, 20));
    EXPECT_EQ(screenTaps, 0);
    // With H = 568 the panel's centre is at y = 284 - 100 = 184. The tap at 284 - 40 = 244 is 60
    // below it, which is y = 160 inside a panel 200 high.
    tap(QPointF(160, 568 / 2.0 - 40));  // OK: at (W/2, 160) of the panel centred at (W/2, H/2 - 100)
    testing_support::drainMainQueue(5);
    ASSERT_NE(guide->currentGuideView(), nullptr);
    EXPECT_EQ(guide->currentGuideView()->tag(), 1);
    EXPECT_EQ(guide->lastGuide(), 1);
    EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{1, "startup_guide_go"}}));
    testing_support::GuideScreenFixture::settleDeletions();
    EXPECT_EQ(guideViews().size(), 1u);
}

TEST_F(MXStartupGuideTest, SkipTurnsTheGuideOffForGood) {
    show(0);
    advance(1.0);
    tap(QPointF(160, 568 - 170));
    EXPECT_EQ(guide->currentGuideView(), nullptr);
    EXPECT_EQ(defaults->getInt("PROPERTY_KEY_GUIDE"), 2);
    EXPECT_FALSE(settings->guideOnOff());
    EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{1, "startup_guide_skip"}}));
    for (int step : {1, 5, 11}) EXPECT_EQ(show(step), nullptr);
    EXPECT_EQ(guide->lastGuide(), 11);
}

TEST_F(MXStartupGuideTest, LastStepShowsOnceAndTurnsTheGuideOff) {
    ASSERT_NE(show(11), nullptr);
    // Showing the step turns the guide off, before any touch, so the value is read while the step
    // is still up.
    EXPECT_EQ(defaults->getInt("PROPERTY_KEY_GUIDE"), 2);
    guide->dismissGuide(false);
    EXPECT_EQ(show(11), nullptr);
}

TEST_F(MXStartupGuideTest, DismissRemovesAStepAtOnceEvenWhilePoppingIn) {
    show(5);
    advance(0.35);  // the box is half way through its pop
    // No time passes before the first checks, so the removal cannot wait for an animation. The
    // later second shows that the interrupted pop brings nothing back.
    guide->dismissGuide(true);
    EXPECT_TRUE(guideViews().empty());
    EXPECT_EQ(guide->currentGuideView(), nullptr);
    advance(1.0);
    EXPECT_TRUE(guideViews().empty());
}

TEST_F(MXStartupGuideTest, DismissBeforeTheStepIsBuiltKeepsItAway) {
    guide->showGuide(3);
    // The request is still queued here, so dismissGuide has to cancel it and not just remove a
    // view. lastGuide keeps the 3 that was asked for.
    guide->dismissGuide(false);
    testing_support::drainMainQueue(5);
    EXPECT_TRUE(guideViews().empty());
    EXPECT_EQ(guide->lastGuide(), 3);
}

TEST_F(MXStartupGuideTest, StepAskedFromAnotherThreadIsBuiltOnTheMainQueue) {
    // The join guarantees that the request was made before the first check. The main queue has not
    // run yet, so an empty list shows that the calling thread built nothing.
    std::thread([this] { guide->showGuide(2); }).join();
    EXPECT_TRUE(guideViews().empty());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return guide->currentGuideView() != nullptr; }));
    EXPECT_EQ(guide->currentGuideView()->tag(), 2);
}

TEST_F(MXStartupGuideTest, StepStillQueuedWhenTheGuideGoesIsNotBuilt) {
    guide->showGuide(1);
    // The queued step outlives the guide that asked for it, so it must notice that its owner is
    // gone before using it.
    guide.reset();
    testing_support::drainMainQueue(5);
    EXPECT_TRUE(guideViews().empty());
    makeGuide();
}

TEST_F(MXStartupGuideTest, UnknownStepTracesAndLeavesAnEmptyPassingBase) {
    captureTraces();
    for (int step : {12, -1}) {
        MXTouchToCloseView* base = show(step);
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->subviews().empty());
        EXPECT_FALSE(base->isUserInteractionEnabled());
    }
    EXPECT_EQ(countTraces("Failed Line:"), 2);
}

TEST_F(MXStartupGuideTest, HiddenGuideHidesAndShowsTheStep) {
    guide->hiddenGuide(true);  // nothing shown: nothing happens
    MXTouchToCloseView* base = show(7);
    guide->hiddenGuide(true);
    EXPECT_TRUE(base->isHidden());
    guide->hiddenGuide(false);
    EXPECT_FALSE(base->isHidden());
}

TEST_F(MXStartupGuideTest, TouchOnTheDemonstrationStepStopsTheHandBeforeTheBounce) {
    QPointer<MXTouchToCloseView> base = show(6);
    QPointer<MXMaskGuideView> demo = qobject_cast<MXMaskGuideView*>(base->userData());
    ASSERT_TRUE(demo);
    EXPECT_FALSE(demo->isAnimating());
    // 0.3 + 0.4 = 0.7 s brings the pop to its end, and the last 0.05 s goes just past it.
    advance(0.3 + 0.4 + 0.05);
    EXPECT_TRUE(demo->isAnimating()) << "starts once the pop is over";
    tap(QPointF(5, 5));
    tap(QPointF(5, 5));  // a second touch during the bounce changes nothing
    testing_support::GuideScreenFixture::settleDeletions();
    EXPECT_FALSE(demo);
    // The base is still bouncing and must already have let go of the destroyed demonstration, or
    // userData would dangle.
    EXPECT_EQ(base->userData(), nullptr);
    advance(0.45);
    testing_support::GuideScreenFixture::settleDeletions();
    EXPECT_FALSE(base);
}

TEST_F(MXStartupGuideTest, DemonstrationDoesNotStartOnAStepThatIsGone) {
    for (bool replace : {false, true}) {
        QPointer<MXTouchToCloseView> base = show(8);
        QPointer<MXMaskGuideView> demo = qobject_cast<MXMaskGuideView*>(base->userData());
        ASSERT_TRUE(demo);
        // After 0.1 s the demonstration's start is still pending when the step goes, by dismissal
        // in the first round and by step 9 in the second.
        advance(0.1);
        if (replace) {
            show(9);
        } else {
            guide->dismissGuide(false);
        }
        testing_support::GuideScreenFixture::settleDeletions();
        EXPECT_FALSE(demo) << "the demonstration goes with its step";
        // Taken once the step has gone. A start that still fired would raise the count, while
        // unrelated timers may run out, so a lower count passes.
        const size_t timers = platform::Clock::shared().pendingTimers();
        advance(1.0);
        EXPECT_LE(platform::Clock::shared().pendingTimers(), timers) << "no demonstration timer left running";
        guide->dismissGuide(false);
    }
}

TEST_F(MXStartupGuideTest, LateBounceOfATouchedStepLeavesTheNextStepAlone) {
    show(5);
    advance(1.0);
    tap(QPointF(5, 5));
    advance(0.1);
    // Step 7 arrives 0.1 s into the bounce of step 5. The next 0.5 s go past the end of that
    // bounce, whose clean-up must not remove the current base.
    MXTouchToCloseView* next = show(7);
    advance(0.5);
    testing_support::GuideScreenFixture::settleDeletions();
    EXPECT_EQ(guide->currentGuideView(), next);
    ASSERT_EQ(guideViews().size(), 1u);
    EXPECT_EQ(guideViews().front()->tag(), 7);
}

TEST_F(MXStartupGuideTest, TextBoxesShowOnScreen) {
    MXTouchToCloseView* base = show(1);
    advance(0.5);
    ASSERT_EQ(base->subviews().size(), 1u);
    auto* box = qobject_cast<platform::Label*>(base->subviews().front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), LocaleManager::stringByLocale(3346));
    EXPECT_EQ(box->center(), QPointF(160, 120));
    EXPECT_DOUBLE_EQ(box->alpha(), 1.0);
    window->view()->setBackgroundColor(Qt::white);
    const QImage screen = window->renderImage(1.0);
    // A box wider than the screen has a negative left edge, so it is clamped to 0 first: a left of
    // -10 gives x = 3.
    const QPointF inside(std::max(box->frame().left(), 0.0) + 3, box->frame().top() + 3);
    const QColor corner = screen.pixelColor(inside.toPoint());
    // Black at 0.7 leaves 0.3 of the white: 255 * 0.3 = 76.5, rounded to 77.
    EXPECT_NEAR(corner.red(), 77, 6) << "black at 0.7 over white";
    const QColor outside = screen.pixelColor(QPoint(2, 300));
    EXPECT_EQ(outside, QColor(Qt::white));
}

}  // namespace
