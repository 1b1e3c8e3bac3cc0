/*
 * Draws three capture views off screen and checks their pixels, frames and state: a blurred
 * surround with a clear hole, a thin white frame, and an overlay with a centred crop frame. The
 * surround tests set a photo, move or transform it, refresh by calling updateView() or advancing
 * the shared clock, and only then read the picture. That clock is global state and must be stepped
 * before a surround view is built.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QtMath>
#include <memory>

#include "capture/MXImageOverayView.h"
#include "capture/MXWhiteFrame.h"
#include "capture/QSTranslucentView.h"
#include "platform/Clock.h"
#include "platform/view/ImageView.h"

namespace {

platform::Image solid(int width, int height, QColor colour) {
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    return platform::Image(pixels);
}

// The picture the surround shows, stretched to the view's points as the image view draws it.
QImage shownAtPoints(QSTranslucentView& view) {
    // The picture is smaller than the view, 213 x 320 for 320 x 480, so stretching it lets the
    // tests probe in view coordinates. Truncation makes the two ratios differ slightly.
    const QImage shown = view.imageView()->image().pixels();
    return shown.scaled(view.bounds().size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Compares the colour channels and ignores alpha, so opacity needs its own qAlpha() check. The
// default tolerance leaves room for blur and rescaling.
bool near(QRgb pixel, QColor expected, int tolerance = 12) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

class TranslucentView : public ::testing::Test {
protected:
    void SetUp() override {
        // A new view is already updating, so the clock is stepped first; time then moves on
        // through advance().
        platform::Clock::shared().setStepped(true);
        // The working area of a 4-inch phone with its 300 x 400 frame.
        view = std::make_unique<QSTranslucentView>(QRectF(0, 0, 320, 480), QRectF(10, 40, 300, 400));
    }
    std::unique_ptr<QSTranslucentView> view;
};

TEST(TranslucentViewSizes, RenderAndOutputSizesAreTruncatedFractionsOfTheView) {
    platform::Clock::shared().setStepped(true);
    struct Case {
        QSizeF size;
        int renderW, renderH, outputW, outputH;
    };
    // Render sides are a sixteenth and output sides two thirds, cut to whole numbers: 392 gives
    // 24.5, so 24, and 261.3, so 261. A side of 10 gives a render size of 0.
    const Case cases[] = {{{300, 480}, 18, 30, 200, 320}, {{320, 392}, 20, 24, 213, 261}, {{10, 10}, 0, 0, 6, 6}};
    for (const Case& c : cases) {
        QSTranslucentView view(QRectF(QPointF(0, 0), c.size), QRectF(1, 1, 2, 2));
        EXPECT_EQ(view.renderWidth(), c.renderW) << c.size.width();
        EXPECT_EQ(view.renderHeight(), c.renderH) << c.size.width();
        EXPECT_EQ(view.outputWidth(), c.outputW) << c.size.width();
        EXPECT_EQ(view.outputHeight(), c.outputH) << c.size.width();
        // Too small to blur: a refresh leaves nothing rather than failing.
        view.updateView();
    }
}

TEST_F(TranslucentView, StartsCentredUnturnedAndPassesTouchesThrough) {
    EXPECT_EQ(view->imageCenter(), QPointF(160, 240));
    EXPECT_DOUBLE_EQ(view->imageScale(), 1);
    EXPECT_DOUBLE_EQ(view->imageAngle(), 0);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_TRUE(view->isUpdating());
}

TEST_F(TranslucentView, BeforeAnyPhotoTheSurroundIsWhiteAndTheHoleClear) {
    platform::Clock::shared().advance(QSTranslucentView::kRefreshInterval);
    const QImage shown = view->imageView()->image().pixels();
    ASSERT_EQ(shown.size(), QSize(213, 320));
    EXPECT_TRUE(near(shown.pixel(5, 5), Qt::white, 1));
    const QImage onScreen = view->snapshot(1.0);
    EXPECT_TRUE(near(onScreen.pixel(4, 200), Qt::white, 1));
    EXPECT_EQ(qAlpha(onScreen.pixel(160, 240)), 0) << "the hole shows what lies below";
    EXPECT_EQ(qAlpha(onScreen.pixel(315, 20)), 255);
}

TEST_F(TranslucentView, RenderImageIsASixteenthOfTheDisplaySize) {
    view->setImage(solid(160, 320, Qt::red));
    EXPECT_EQ(view->renderImage().size(), QSize(10, 20));
    // The display size replaces the image's own here: 320 / 16 = 20 and 640 / 16 = 40.
    view->setImage(solid(160, 320, Qt::red), QSizeF(320, 640));
    EXPECT_EQ(view->renderImage().size(), QSize(20, 40));
}

TEST_F(TranslucentView, BlurredCopyLiesUnderThePhotoAndFollowsItsMoves) {
    // A red photo over the left half of the area, centred at (80, 240).
    view->setImage(solid(160, 480, Qt::red));
    view->moveImage(QPointF(80, 240));
    view->updateView();
    QImage shown = shownAtPoints(*view);
    EXPECT_TRUE(near(shown.pixel(40, 240), Qt::red)) << "inside the photo";
    EXPECT_TRUE(near(shown.pixel(280, 240), Qt::white)) << "where the photo does not reach";
    // x = 160 is the photo's right edge. Green is 0 in the red and 255 in the white, so a middling
    // value shows the two mixed.
    const QRgb edge = shown.pixel(160, 240);
    EXPECT_GT(qGreen(edge), 40) << "the edge is softened";
    EXPECT_LT(qGreen(edge), 215);

    view->moveImage(QPointF(240, 240));
    view->updateView();
    shown = shownAtPoints(*view);
    EXPECT_TRUE(near(shown.pixel(40, 240), Qt::white));
    EXPECT_TRUE(near(shown.pixel(280, 240), Qt::red));
}

TEST_F(TranslucentView, ZoomAndTurnOfThePhotoReachTheSurround) {
    // A bar 320 wide and 64 high across the middle.
    view->setImage(solid(320, 64, Qt::blue));
    // The bar covers y 208 to 272, only 4 pixels at a sixteenth, so blur pales it and the
    // tolerance rises to 40.
    view->moveImage(QPointF(160, 240));
    view->updateView();
    QImage shown = shownAtPoints(*view);
    EXPECT_TRUE(near(shown.pixel(160, 40), Qt::white));
    EXPECT_TRUE(near(shown.pixel(20, 240), Qt::blue, 40));

    // Turned about its centre, the bar covers x 128 to 192 and y 80 to 400, which takes in (160,
    // 130) but no longer (20, 240).
    QTransform turned;
    turned.rotate(90);
    view->transformIamge(turned);
    view->updateView();
    shown = shownAtPoints(*view);
    EXPECT_TRUE(near(shown.pixel(160, 130), Qt::blue, 40)) << "standing upright now";
    EXPECT_TRUE(near(shown.pixel(20, 240), Qt::white));

    view->transformIamge(QTransform::fromScale(0.25, 0.25));
    view->updateView();
    shown = shownAtPoints(*view);
    EXPECT_TRUE(near(shown.pixel(20, 240), Qt::white)) << "zoomed out to a quarter";
}

TEST_F(TranslucentView, TransformGivesScaleAndSignedAngle) {
    struct Case {
        double degrees, scale;
    };
    // Each transform replaces the last: after 30 degrees at scale 2, the second case must read -30
    // and 2, not 0 and 4. The -135 case also needs the right quadrant.
    for (const Case c : {Case{30, 2}, Case{-30, 2}, Case{90, 0.5}, Case{-135, 1}, Case{0, 3}}) {
        QTransform transform;
        transform.rotate(c.degrees);
        transform.scale(c.scale, c.scale);
        transform.translate(40, 70);
        view->transformIamge(transform);
        EXPECT_NEAR(view->imageScale(), c.scale, 1e-9) << c.degrees;
        EXPECT_NEAR(qRadiansToDegrees(view->imageAngle()), c.degrees, 1e-6);
        EXPECT_EQ(view->imageCenter(), QPointF(160, 240)) << "the translation is ignored";
    }
}

TEST_F(TranslucentView, TheTimerRefreshesUntilStoppedAndTheLastPictureStays) {
    view->setImage(solid(160, 480, Qt::red));
    view->moveImage(QPointF(80, 240));
    // Nothing calls updateView() here, so the refresh has to come from the timer.
    platform::Clock::shared().advance(QSTranslucentView::kRefreshInterval);
    EXPECT_TRUE(near(shownAtPoints(*view).pixel(40, 240), Qt::red));

    view->stopUpdate();
    EXPECT_FALSE(view->isUpdating());
    const QImage before = view->imageView()->image().pixels();
    // A refresh after this move would turn (40, 240) white, so an unchanged picture shows that the
    // timer has stopped.
    view->moveImage(QPointF(240, 240));
    platform::Clock::shared().advance(1.0);
    EXPECT_EQ(view->imageView()->image().pixels(), before);
}

TEST(WhiteFrame, StrokesTheInnerHalfOfAWhiteBorder) {
    MXWhiteFrame frame(QRectF(0, 0, 40, 60));
    EXPECT_FALSE(frame.isUserInteractionEnabled());
    // At scale 2 the view gives 80 x 120 pixels, so column 79 and row 119 are the last. The
    // visible 0.75 point is 1.5 pixels, which leaves column 4 clear.
    const QImage shown = frame.snapshot(2.0);
    EXPECT_TRUE(near(shown.pixel(0, 60), Qt::white, 1));
    EXPECT_EQ(qAlpha(shown.pixel(0, 60)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(79, 60)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(40, 119)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(40, 60)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(4, 60)), 0) << "only the inner 0.75 point shows";
}

TEST(ImageOverayView, CropFrameIsCentredWithItsOriginFloored) {
    struct Case {
        QSizeF size;
        QPointF origin;
    };
    // The origin is half the spare space, floored: (321 - 288) / 2 = 16.5 gives 16, and (481 -
    // 384) / 2 = 48.5 gives 48.
    for (const Case& c : {Case{{320, 480}, {16, 48}}, Case{{321, 481}, {16, 48}}, Case{{768, 960}, {240, 288}}}) {
        MXImageOverayView overlay(QRectF(QPointF(0, 0), c.size));
        EXPECT_EQ(overlay.cropFrame(), QRectF(c.origin, QSizeF(288, 384))) << c.size.width();
        EXPECT_EQ(overlay.contentView()->frame(), QRectF(QPointF(0, 0), c.size));
    }
}

TEST(ImageOverayView, ASizeSetLaterLeavesTheFrameAlone) {
    MXImageOverayView overlay(QRectF(0, 0, 320, 480));
    // cropSize() reports the new value, while cropFrame() keeps what was worked out at
    // construction.
    overlay.setCropSize(QSizeF(100, 100));
    EXPECT_EQ(overlay.cropSize(), QSizeF(100, 100));
    EXPECT_EQ(overlay.cropFrame(), QRectF(16, 48, 288, 384));
    EXPECT_TRUE(overlay.getLayerWithHole().contains(QPointF(5, 5)));
    EXPECT_FALSE(overlay.getLayerWithHole().contains(QPointF(160, 240)));
}

}  // namespace
