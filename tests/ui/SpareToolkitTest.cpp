/*
 * Runs the older appear and disappear helpers, the shared object and the empty screen against the
 * window of a test fixture. The animation tests call a helper, move time on with advance(), and
 * compare what the view shows (its presentation values) with where it must start and end. SetUp
 * gives each test a fresh view centred on (120, 120), the point that the expected positions are
 * worked out from.
 */
#include <gtest/gtest.h>

#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "ui/AnimationUtil.h"
#include "ui/LoadViewController.h"
#include "ui/QSSharedObject.h"

using platform::View;

namespace {

class SpareToolkit : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because window is used two lines further on.
        ScreenFixture::SetUp();
        view = new View(QRectF(100, 100, 40, 40));  // centre (120, 120)
        window->view()->addSubview(view);
    }
    View* view = nullptr;
};

TEST_F(SpareToolkit, AppearingStartsOffsetAndFadedAndSettlesInPlace) {
    const struct {
        const char* name;
        std::function<void()> run;
        double duration;
    } cases[] = {
        {"default duration", [&] { AnimationUtil::apearViewWithAnimation(view, QPointF(0, 50), 0.2); },
         platform::Animator::kDefaultDuration},
        {"given duration", [&] { AnimationUtil::apearViewWithAnimation(view, 0.6, QPointF(-30, 0), 0.2); }, 0.6},
    };
    for (const auto& c : cases) {
        c.run();
        // The view's own centre is home again as soon as the call returns, while the presentation
        // centre still shows the start: (120, 170) for the first case and (90, 120) for the
        // second.
        EXPECT_EQ(view->center(), QPointF(120, 120)) << c.name;
        EXPECT_NE(view->presentationCenter(), QPointF(120, 120)) << c.name;
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.2) << c.name;
        // At half time the alpha must lie strictly between 0.2 and 1, which tells a gradual change
        // from a jump at either end.
        advance(c.duration / 2);
        EXPECT_GT(view->presentationAlpha(), 0.2) << c.name;
        EXPECT_LT(view->presentationAlpha(), 1.0) << c.name;
        advance(c.duration / 2);
        EXPECT_EQ(view->presentationCenter(), QPointF(120, 120)) << c.name;
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1.0) << c.name;
    }
}

TEST_F(SpareToolkit, AppearingBetweenTwoAlphas) {
    AnimationUtil::apearViewWithAnimation(view, 0.4, 0.1, 0.7);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.1);
    advance(0.4);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.7);
}

TEST_F(SpareToolkit, DisappearingMovesFadesAndReportsItsIdAndContext) {
    int context = 0;
    QString stoppedId;
    void* stoppedContext = nullptr;
    AnimationUtil::disapearViewWithAnimation(
        view, 0.3,
        [&](const QString& id, bool finished, void* ctx) {
            // An unfinished stop leaves stoppedId empty, so the id check further down would fail.
            if (!finished) return;
            stoppedId = id;
            stoppedContext = ctx;
        },
        "hide", &context, QPointF(0, -20), 0);
    advance(0.3);
    EXPECT_EQ(view->presentationCenter(), QPointF(120, 100));
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    EXPECT_EQ(stoppedId, "hide");
    EXPECT_EQ(stoppedContext, &context);

    // Starts from the alpha 0 and the centre (120, 100) left by the first call, so here the alpha
    // rises to 0.5. The empty handler covers the path on which no stop handler is set.
    AnimationUtil::disapearViewWithAnimation(view, 0.3, {}, "quiet", nullptr, QPointF(5, 0), 0.5);
    advance(0.3);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.5);
}

TEST_F(SpareToolkit, SharedObjectIsOneAndTheEmptyScreenIsAPlainScreen) {
    EXPECT_EQ(&QSSharedObject::sharedInstance(), &QSSharedObject::sharedInstance());
    LoadViewController screen;
    EXPECT_EQ(screen.view()->bounds().size(), window->bounds().size());
    screen.didReceiveMemoryWarning();
}

}  // namespace
