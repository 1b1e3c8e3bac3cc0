/*
 * Checks the magnifying loupe that accompanies a stroke on the mask canvas, and a ring-shaped
 * overlay view. Touches go in through the window's dispatcher; the canvas reports them to the host
 * view laid over it, and the host shows, places and hides the loupe. The fixture's canvas starts
 * at the window's origin without zoom, so finger, host and content coordinates agree until a test
 * zooms. The ring is tested alone, by the pixels of a snapshot.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "editor/CircleOverlayView.h"
#include "editor/QSMaskView.h"
#include "editor/TouchIndicatorView.h"
#include "editor/ZoomLoupe.h"
#include "foundation/QSFileManager.h"
#include "platform/DeviceProfile.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchDispatcher.h"
#include "platform/view/Window.h"
#include "tests/editor/MaskCanvasFixture.h"
#include "tests/editor/ShotFiles.h"
#include "tests/support/MainQueuePump.h"

using namespace mask_test;

namespace {


// A 320 x 480 canvas with two loaded shots and the loupe host laid over it, as in the editor.
class LoupeOnCanvas : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<platform::Window>(*platform::DeviceProfile::named("phone5"));
        window->makeKey();
        canvas = new QSMaskView(QRectF(0, 0, 320, 480), engine, table);
        window->view()->addSubview(canvas);
        host = new TouchIndicatorView(QRectF(0, 0, 320, 480));
        window->view()->addSubview(host);
        canvas->setTouchDelegate(host);
        canvas->loadImages({writeShotFiles("instance", 1, qRgb(128, 128, 128)), writeShotFiles("instance", 2, qRgb(128, 128, 128))});
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !canvas->isLoading(); }));
    }
    void TearDown() override {
        // The delegate goes first, so the canvas holds no pointer to the host while the window
        // takes its views down.
        canvas->setTouchDelegate(nullptr);
        window.reset();
    }

    ZoomLoupe* loupe() const { return host->loupe(); }

    // Engine and table are declared before the window because members are destroyed in reverse
    // order, and the canvas was built on both.
    RecordingEngine engine{64, 80};
    QSMaskBufferTable table;
    std::unique_ptr<platform::Window> window;
    QSMaskView* canvas = nullptr;
    TouchIndicatorView* host = nullptr;
};

TEST_F(LoupeOnCanvas, ShownAndAttachedOnlyWhileAStrokeIsUnderWay) {
    EXPECT_TRUE(loupe()->isHidden());
    EXPECT_FALSE(loupe()->isUserInteractionEnabled());
    EXPECT_EQ(loupe()->frame(), QRectF(0, 0, 100, 100));
    // The 100 x 100 loupe frame grown by 30 on each side: 0 - 30 = -30 and 100 + 60 = 160.
    EXPECT_EQ(host->loupeRect(), QRectF(-30, -30, 160, 160));

    auto& touches = window->touches();
    touches.begin(1, {200, 300});
    EXPECT_FALSE(loupe()->isHidden());
    EXPECT_EQ(loupe()->viewToMagnify(), canvas);
    EXPECT_TRUE(host->isDrawMode());
    touches.move(1, {220, 300});
    touches.end(1, {220, 300});
    EXPECT_TRUE(loupe()->isHidden());
    EXPECT_EQ(loupe()->viewToMagnify(), nullptr);
    EXPECT_EQ(loupe()->bitmapContext(), nullptr);
    EXPECT_FALSE(host->isDrawMode());
}

TEST_F(LoupeOnCanvas, GoesToTheBottomOnlyWhileTheFingerIsNearTheTopLeft) {
    auto& touches = window->touches();
    touches.begin(1, {10, 10});
    // The loupe's usual centre is (50, 50); getting out of the finger's way keeps x and mirrors y
    // in the 480-point host, giving 430.
    EXPECT_EQ(loupe()->center(), QPointF(50, 480 - 50));
    touches.move(1, {200, 300});
    EXPECT_EQ(loupe()->center(), QPointF(50, 50));
    touches.move(1, {60, 60});
    EXPECT_EQ(loupe()->center(), QPointF(50, 430));
    touches.end(1, {60, 60});
}

TEST_F(LoupeOnCanvas, HomeAreaIsHalfOpen) {
    struct Case {
        QPointF finger;
        double expectedCentreY;
    };
    // The area ends at -30 + 160 = 130, and that edge itself counts as outside: 129 sends the
    // loupe down, 130 does not. QRectF::contains would include the edge.
    const Case cases[] = {{{129, 129}, 430}, {{131, 50}, 50}, {{130, 20}, 50}, {{20, 130}, 50}, {{0, 0}, 430}};
    auto& touches = window->touches();
    for (const Case& c : cases) {
        // Starting far from the corner each time makes the move alone decide the position.
        touches.begin(1, {250, 400});
        touches.move(1, c.finger);
        EXPECT_EQ(loupe()->center().y(), c.expectedCentreY) << c.finger.x() << "," << c.finger.y();
        touches.end(1, c.finger);
    }
}

TEST_F(LoupeOnCanvas, MirrorsTheCanvasImagesCentredOnTheFinger) {
    auto& touches = window->touches();
    touches.begin(1, {200, 300});
    touches.move(1, {210, 300});
    const QPointF t = host->ptDraw();
    EXPECT_EQ(t, QPointF(210, 300));  // no zoom, no scroll: content points equal the host's
    const QSizeF photo = canvas->imageView()->frame().size();
    // At 1.5 times magnification the finger's point (210, 300) falls at (315, 450) in the mirror,
    // so an origin of (-265, -400) puts it in the loupe's centre, (50, 50).
    EXPECT_EQ(loupe()->mirrorImageView()->frame(),
              QRectF(50 - 1.5 * t.x(), 50 - 1.5 * t.y(), 1.5 * photo.width(), 1.5 * photo.height()));
    // Shared, not copied: the same pixels as the canvas shows.
    EXPECT_EQ(loupe()->mirrorImageView()->image().pixels().cacheKey(),
              canvas->imageView()->image().pixels().cacheKey());
    EXPECT_EQ(loupe()->mirrorMaskView()->image().pixels().cacheKey(),
              canvas->maskView()->image().pixels().cacheKey());
    touches.end(1, {210, 300});
}

TEST_F(LoupeOnCanvas, AtZoomTwoThePhotoMirrorIsThreeTimesTheUnzoomedPhoto) {
    canvas->setMaximumZoomScale(4);
    canvas->setZoomScale(2);
    canvas->setPtFingerOffset(QPointF(0, -20));
    auto& touches = window->touches();
    touches.begin(1, {100, 200});
    const QSizeF photo = canvas->imageView()->frame().size();
    const QRectF mirror = loupe()->mirrorImageView()->frame();
    // The loupe's own 1.5 is multiplied by the canvas zoom of 2.
    EXPECT_DOUBLE_EQ(mirror.width(), 3 * photo.width());
    EXPECT_DOUBLE_EQ(mirror.height(), 3 * photo.height());
    const QPointF content = canvas->contentOffset() + QPointF(100, 200);
    // The 20-point finger offset is added as it stands; zoom 2 does not scale it to 40.
    EXPECT_EQ(host->ptDraw(), content + QPointF(0, -20));
    touches.end(1, {100, 200});
}

TEST(CircleOverlay, FixedOrangeRingOfThirteenAndAHalfPoints) {
    CircleOverlayView circle(QRectF(0, 0, 100, 100), 9.0f, 1.5f);
    // The radius is the product of the two arguments, 9 * 1.5.
    EXPECT_DOUBLE_EQ(circle.radius(), 13.5);
    QImage picture = circle.snapshot(1.0);
    ASSERT_FALSE(picture.isNull());
    const QColor onRing = picture.pixelColor(50, 36);  // pixel centre 13.5 points above the middle
    // The bounds are loose because a thin curve covers its pixels only in part, and exact values
    // would depend on the rasteriser.
    EXPECT_GT(onRing.alpha(), 100);
    EXPECT_GT(onRing.red(), 200);
    EXPECT_GT(onRing.green(), 100);
    EXPECT_LT(onRing.blue(), 80);
    EXPECT_EQ(picture.pixelColor(50, 50).alpha(), 0);     // the centre stays clear
    EXPECT_EQ(picture.pixelColor(50, 50 - 20).alpha(), 0);  // nothing beyond the outer ring
    const QColor outerRing = picture.pixelColor(50, 35);  // 14.5 points: the faint dark ring
    EXPECT_GT(outerRing.alpha(), 20);
    EXPECT_LT(outerRing.alpha(), 160);
    EXPECT_LT(outerRing.red(), 60);
    EXPECT_EQ(picture.pixelColor(50, 50 - 12).alpha(), 0);  // inside the ring stays clear
}

}  // namespace
