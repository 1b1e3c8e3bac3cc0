/*
 * Drives a water-drop button through its animation tick by tick and checks geometry, state and
 * drawn pixels. An accepted start doubles the view's length on the side away from the target, and
 * a small near end then trails the far end while growing to its size. Landing cuts the view back
 * to its first size at the leading part of the travelled frame, as a captioned pill sideways or a
 * disc downward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "capture/QSWaterDropButton.h"
#include "platform/view/ImageView.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/ui/support/TraceLines.h"
#include "ui/QSLabel.h"

namespace {

const QColor kOrange = QColor::fromRgbF(249 / 255.0, 172 / 255.0, 4 / 255.0, 1.0);

class WaterDrop : public testing_support::ScreenFixture {
protected:
    QSWaterDropButton* make(const QRectF& frame, bool down) {
        auto* drop = new QSWaterDropButton(frame, down);
        drop->setButtonColor(kOrange);
        window->view()->addSubview(drop);
        return drop;
    }
    void tick() { advance(QSWaterDropButton::kTickSeconds); }
    // Ticks until it lands; false if it never does.
    bool land(QSWaterDropButton* drop, int maxTicks = 1000) {
        for (int i = 0; i < maxTicks && !drop->isAnimationFinished(); ++i) tick();
        return drop->isAnimationFinished();
    }
    // The black outline over the orange fill; the violet caption is too blue to pass.
    static bool isDark(const QColor& c) { return c.alpha() > 128 && c.red() < 130 && c.green() < 100 && c.blue() < 60; }
    static bool isOrange(const QColor& c) {
        return std::abs(c.red() - kOrange.red()) < 3 && std::abs(c.green() - kOrange.green()) < 3 &&
               std::abs(c.blue() - kOrange.blue()) < 3;
    }
};

TEST_F(WaterDrop, SidewaysStartFollowsTheWorkedExample) {
    auto* drop = make(QRectF(100, 400, 49, 32), false);
    EXPECT_EQ(drop->nearCenter(), QPointF(16, 16));
    EXPECT_EQ(drop->farCenter(), QPointF(33, 16));
    ASSERT_TRUE(drop->startWaterDrop(QPointF(200, 416), 0.4));
    // Grown to the left; the model centre is already the target.
    EXPECT_EQ(drop->bounds(), QRectF(0, 0, 98, 32));
    // The right edge stays at 149 while the width doubles to 98, so the shown centre is 149 - 49 =
    // 100.
    EXPECT_EQ(drop->presentationCenter(), QPointF(100, 416));
    EXPECT_EQ(drop->center(), QPointF(200, 416));
    EXPECT_DOUBLE_EQ(drop->farCenter().x(), 82);
    EXPECT_DOUBLE_EQ(drop->nearCenter().x(), 66);
    // The near end starts at 0.15 of 32, and the missing 27.2 spread over 50 ticks gives the 0.544
    // below.
    EXPECT_DOUBLE_EQ(drop->nearSize(), 4.8);
    EXPECT_DOUBLE_EQ(drop->restPosition(), 65);
    EXPECT_NEAR(drop->animRadius(), 0.544, 1e-12);
    // 25 ticks carry it the distance from the button's centre to the target.
    EXPECT_NEAR(drop->animWidth() * 25, 200 - 124.5, 1e-9);

    tick();
    EXPECT_NEAR(drop->nearSize(), 4.8 + 0.544, 1e-9);
    // animWidth() is 75.5 / 25 = 3.02, so one tick takes the near end from 66 to 62.98.
    EXPECT_NEAR(drop->nearCenter().x(), 66 - drop->animWidth(), 1e-9);
    EXPECT_FALSE(drop->isInverted());
}

TEST_F(WaterDrop, SidewaysDropCatchesUpOvershootsFourPointsAndLandsAsAnOutlinedPill) {
    auto* drop = make(QRectF(100, 400, 49, 32), false);
    const QImage idle = drop->snapshot(2.0);
    EXPECT_FALSE(isDark(idle.pixelColor(49, 2))) << "no outline before landing";
    EXPECT_TRUE(isOrange(idle.pixelColor(49, 32)));

    ASSERT_TRUE(drop->startWaterDrop(QPointF(200, 416), 0.4));
    double furthestBack = 1e9;
    bool sawInvert = false;
    for (int i = 0; i < 1000 && !drop->isAnimationFinished(); ++i) {
        tick();
        sawInvert = sawInvert || drop->isInverted();
        // Positions count only once the near end is full size, which leaves out its trailing
        // phase. The finishing tick is excluded too, because landing resets the centre to 16,
        // which would undercut the expected 61.
        if (drop->nearSize() == drop->farSize() && !drop->isAnimationFinished())
            furthestBack = std::min(furthestBack, drop->nearCenter().x());
    }
    ASSERT_TRUE(drop->isAnimationFinished());
    EXPECT_TRUE(sawInvert);
    EXPECT_DOUBLE_EQ(furthestBack, 65 - 4);

    // Back to its size, keeping the right-hand part of the travelled frame.
    EXPECT_EQ(drop->frame(), QRectF(200, 400, 49, 32));
    EXPECT_EQ(drop->nearCenter(), QPointF(16, 16));
    EXPECT_EQ(drop->farCenter(), QPointF(33, 16));
    EXPECT_TRUE(drop->bounce());
    auto* label = dynamic_cast<QSLabel*>(drop->subviews().back());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "LOAD");
    EXPECT_FALSE(label->isUserInteractionEnabled());

    // At scale 2 the snapshot is 98 x 64 pixels, so (49, 2) is the middle of the top edge and (20,
    // 32) lies in the fill.
    const QImage landed = drop->snapshot(2.0);
    EXPECT_TRUE(isDark(landed.pixelColor(49, 2))) << "outline along the top";
    EXPECT_TRUE(isDark(landed.pixelColor(2, 32))) << "outline round the left end";
    EXPECT_FALSE(isDark(landed.pixelColor(20, 32)));
}

TEST_F(WaterDrop, DownwardDropFallsAndLandsAsADisc) {
    useProfile("pad");
    auto* drop = make(QRectF(300, 800, 54, 54), true);
    EXPECT_EQ(drop->decoBar()->bounds().size(), QSizeF(5, 15));
    ASSERT_TRUE(drop->startWaterDrop(QPointF(327, 900), 0.4));
    EXPECT_EQ(drop->bounds(), QRectF(0, 0, 54, 108));
    // The bottom edge stays at 854 while the height doubles to 108, so the centre is 854 - 54 =
    // 800.
    EXPECT_EQ(drop->presentationCenter(), QPointF(327, 800)) << "grown upward";
    EXPECT_EQ(drop->farCenter(), QPointF(27, 81));
    EXPECT_EQ(drop->nearCenter(), QPointF(27, 54));
    EXPECT_NEAR(drop->animRadius(), (54 - 0.15 * 54) / 100, 1e-12);

    ASSERT_TRUE(land(drop));
    // Centred on 900, the travelled frame spans y 846 to 954, so its lower 54 points start at 900.
    EXPECT_EQ(drop->frame(), QRectF(300, 900, 54, 54)) << "the bottom part of the travelled frame";
    EXPECT_EQ(drop->nearCenter(), drop->farCenter());
    EXPECT_DOUBLE_EQ(drop->nearSize(), drop->farSize());
    // The streak bar grew while catching up and sits just above the disc.
    EXPECT_DOUBLE_EQ(drop->decoBar()->bounds().height(), 25);
    // This comes to 27 - 25.75 = 1.25 points from the top of the view.
    EXPECT_NEAR(drop->decoBar()->frame().bottom(), 27 - (54 - 2.5) / 2, 1e-9);

    const QImage landed = drop->snapshot(2.0);
    EXPECT_TRUE(isDark(landed.pixelColor(54, 2))) << "a circle outline";
    EXPECT_TRUE(isOrange(landed.pixelColor(54, 20)));
}

TEST_F(WaterDrop, RefusesATargetBehindOrNoTime) {
    struct Case {
        QPointF target;
        double duration;
    };
    // The button's centre is at x = 124.5: the first target lies behind it, the second exactly on
    // it with no distance to travel, and the third is ahead but has no time.
    for (const Case& c : {Case{{50, 416}, 0.4}, Case{{124.5, 416}, 0.4}, Case{{200, 416}, 0}}) {
        auto* drop = make(QRectF(100, 400, 49, 32), false);
        testing_support::TraceLines trace;
        EXPECT_FALSE(drop->startWaterDrop(c.target, c.duration));
        EXPECT_TRUE(trace.contains("Failed Line:"));
        EXPECT_EQ(drop->frame(), QRectF(100, 400, 49, 32));
        // Ticking on shows that a refused start leaves nothing running that could land later.
        for (int i = 0; i < 50; ++i) tick();
        EXPECT_FALSE(drop->isAnimationFinished());
        delete drop;
    }
}

}  // namespace
