/*
 * Drives a crop editor through touches, ratio modes and direct frame assignments, and checks the
 * crop frame, the dimming mask and the handles that result. Crop frames and touch points share the
 * container's coordinates, so its offset of (10, 32) does not enter the expected crop frames. The
 * fixture gives each test a fresh editor; a drag runs from began through moved to ended, and the
 * frame is read afterwards. The last test needs no editor: it checks outline paths built from a
 * view's size.
 */
#include <gtest/gtest.h>

#include "editor/QSCropView.h"
#include "editor/QSShadowPath.h"
#include "platform/Trace.h"
#include "platform/view/ImageView.h"

namespace {

using S = QSCropView;

// A frame editor over a 300 x 400 picture.
class CropFrame : public ::testing::Test {
protected:
    CropFrame() : editor(QRectF(0, 0, 320, 464), QRectF(10, 32, 300, 400)) {}
    // The first point decides what is dragged: a corner, a side, the whole frame or nothing. Ended
    // repeats the moved point, so the outcome is that of a single move.
    void drag(const QPointF& from, const QPointF& to) {
        editor.cropTouchBegan(from);
        editor.cropTouchMoved(to);
        editor.cropTouchEnded(to);
    }
    void place(const QRectF& frame) {
        editor.setCropFrame(frame);
        editor.drawRect();
    }
    // Mask rows follow each other without padding, 300 bytes each: (30, 132) is byte 132 * 300 +
    // 30 = 39630. Nothing checks the range, so x and y must stay inside the mask.
    unsigned char maskAt(int x, int y) const { return editor.maskBytes()[size_t(y) * 300 + size_t(x)]; }
    // True needs all four side handles visible; false tells only that at least one is hidden.
    bool sideHandlesShown() const {
        for (int side : {S::SelectedTopMiddle, S::SelectedBottomMiddle, S::SelectedLeftMiddle, S::SelectedRightMiddle})
            if (editor.handle(side)->isHidden()) return false;
        return true;
    }
    QSCropView editor;
};

TEST_F(CropFrame, StartsInFreeModeWithAHalfSizeFrameAndEightHandles) {
    // Half of 300 x 400 is 150 x 200, and centring it gives x = (300 - 150) / 2 = 75 and y = (400
    // - 200) / 2 = 100.
    EXPECT_EQ(editor.cropFrame(), QRectF(75, 100, 150, 200));
    EXPECT_EQ(editor.currentCropMode(), QSCropModeFree);
    EXPECT_EQ(editor.selectedObject(), S::SelectedNothing);
    EXPECT_TRUE(sideHandlesShown());
    EXPECT_EQ(editor.maskWidth(), 300);
    EXPECT_EQ(editor.maskHeight(), 400);
    EXPECT_EQ(editor.pContainer()->frame(), QRectF(10, 32, 300, 400));
}

// The width comes first, 240 for 16:9 and square and 180 for the portrait ratios, and the height
// follows from it: 180 * 7 / 5 = 252 for 5:7, centred at y = (400 - 252) / 2 = 74.
TEST_F(CropFrame, RatioButtonsPresetACentredFrame) {
    const struct {
        int mode;
        QRectF frame;
    } cases[] = {{QSCropMode16x9, QRectF(30, 132.5, 240, 135)},
                 {QSCropModeSquare, QRectF(30, 80, 240, 240)},
                 {QSCropMode4x6, QRectF(60, 65, 180, 270)},
                 {QSCropMode8x10, QRectF(60, 87.5, 180, 225)},
                 {QSCropMode5x7, QRectF(60, 74, 180, 252)}};
    for (const auto& c : cases) {
        editor.setCropMode(c.mode);
        const QRectF f = editor.cropFrame();
        EXPECT_NEAR(f.x(), c.frame.x(), 1e-9) << c.mode;
        EXPECT_NEAR(f.y(), c.frame.y(), 1e-9) << c.mode;
        EXPECT_NEAR(f.width(), c.frame.width(), 1e-9) << c.mode;
        EXPECT_NEAR(f.height(), c.frame.height(), 1e-9) << c.mode;
        EXPECT_FALSE(sideHandlesShown());
    }
    // Free keeps the shape the last ratio gave and brings the side handles back.
    const QRectF ratioShaped = editor.cropFrame();
    editor.setCropMode(QSCropModeFree);
    EXPECT_EQ(editor.cropFrame(), ratioShaped);
    EXPECT_TRUE(sideHandlesShown());
}

TEST_F(CropFrame, APresetTallerThanTheContainerShrinksWithItsRatio) {
    // At 4:6 a 180 wide preset would be 270 high, more than the 200 available, so the height is
    // cut to 200 and the width follows as 133.3.
    QSCropView flat(QRectF(0, 0, 320, 300), QRectF(0, 0, 300, 200));
    flat.setCropMode(QSCropMode4x6);
    const QRectF f = flat.cropFrame();
    EXPECT_NEAR(f.height(), 200, 1e-9);
    EXPECT_NEAR(f.width(), 200 * 4.0 / 6, 1e-9);
    EXPECT_NEAR(f.center().x(), 150, 1e-9);
    EXPECT_NEAR(f.y(), 0, 1e-9);
}

TEST_F(CropFrame, TheRatioFitKeepsTheMinimumOnTheWidthAndTheRatioOnTheHeight) {
    // With a ratio only the width is held to 100 at least: 20 becomes 100, and the height 100 * 9
    // / 16 = 56.25 may fall below that minimum. Free mode limits each side by itself, and square
    // derives its height from the capped width.
    EXPECT_EQ(editor.sizeWithCurrentMode(QSCropMode16x9, QSizeF(20, 20)), QSizeF(100, 56.25));
    EXPECT_EQ(editor.sizeWithCurrentMode(QSCropModeFree, QSizeF(50, 500)), QSizeF(100, 400));
    EXPECT_EQ(editor.sizeWithCurrentMode(QSCropModeSquare, QSizeF(900, 10)), QSizeF(300, 300));
}

// The edges opposite the dragged handle stay put while the size is limited. Top-left dragged to
// (200, 250) would leave 25 x 50 against the corner (225, 300), so the 100 minimum puts the origin
// at (125, 200). The 4:6 case widens to 240, which asks for a height of 360; with the bottom at
// 335 the top would be -25, so the frame moves down to y = 0.
TEST_F(CropFrame, DraggingHandlesAndTheFrame) {
    const struct {
        const char* what;
        int mode;
        QRectF start;
        QPointF from, to;
        QRectF frame;
    } cases[] = {
        {"free bottom-right out of the container", QSCropModeFree, QRectF(75, 100, 150, 200), {225, 300}, {400, 500},
         QRectF(75, 100, 225, 300)},
        {"free top-left inwards stops at 100", QSCropModeFree, QRectF(75, 100, 150, 200), {75, 100}, {200, 250},
         QRectF(125, 200, 100, 100)},
        {"free top-left beyond the corner", QSCropModeFree, QRectF(75, 100, 150, 200), {75, 100}, {-50, -50},
         QRectF(0, 0, 225, 300)},
        {"free right side", QSCropModeFree, QRectF(75, 100, 150, 200), {225, 200}, {260, 180}, QRectF(75, 100, 185, 200)},
        {"free top side", QSCropModeFree, QRectF(75, 100, 150, 200), {150, 100}, {150, 290}, QRectF(75, 200, 150, 100)},
        {"4:6 top-left up to the container height, pushed down", QSCropMode4x6, QRectF(60, 65, 180, 270), {60, 65},
         {0, 0}, QRectF(0, 0, 240, 360)},
        {"whole frame stops at the edges", QSCropModeFree, QRectF(75, 100, 150, 200), {150, 200}, {400, 600},
         QRectF(150, 200, 150, 200)},
        {"a touch away from frame and handles", QSCropModeFree, QRectF(75, 100, 150, 200), {10, 380}, {200, 200},
         QRectF(75, 100, 150, 200)},
        {"square top-right near the right edge keeps its ratio", QSCropModeSquare, QRectF(250, 100, 50, 50),
         {300, 100}, {299, 140}, QRectF(250, 100, 50, 50)},
    };
    for (const auto& c : cases) {
        editor.setCropMode(c.mode);
        // The start frame has to follow the mode, since choosing a ratio presets its own frame,
        // while free mode would keep the one left by the previous case.
        place(c.start);
        drag(c.from, c.to);
        // In the square case only 50 remain between x = 250 and the container's edge, less than
        // the usual minimum of 100, and the frame stays 50 x 50.
        EXPECT_EQ(editor.cropFrame(), c.frame) << c.what;
        EXPECT_EQ(editor.selectedObject(), S::SelectedNothing) << c.what;
    }
}

TEST_F(CropFrame, TheMaskDimsOutsideTheFrameAndTheHandlesSitOnIt) {
    editor.setCropMode(QSCropMode16x9);  // (30, 132.5, 240, 135)
    EXPECT_EQ(maskAt(10, 10), 128);
    // Fractional edges land on whole rows: top 132.5 starts at row 132 and bottom 267.5 ends
    // before row 267, which leaves 135 clear rows. The handles keep the unrounded positions.
    EXPECT_EQ(maskAt(30, 132), 0);
    EXPECT_EQ(maskAt(29, 132), 128);
    EXPECT_EQ(maskAt(269, 266), 0);
    EXPECT_EQ(maskAt(270, 200), 128);
    EXPECT_EQ(maskAt(100, 267), 128);
    const QImage shown = editor.maskView()->image().pixels();
    EXPECT_EQ(qAlpha(shown.pixel(10, 10)), 128);
    EXPECT_EQ(qAlpha(shown.pixel(150, 200)), 0);
    EXPECT_EQ(editor.handle(S::SelectedTopLeft)->center(), QPointF(30, 132.5));
    EXPECT_EQ(editor.handle(S::SelectedBottomRight)->center(), QPointF(270, 267.5));
    EXPECT_EQ(editor.handle(S::SelectedRightMiddle)->center(), QPointF(270, 200));
}

TEST_F(CropFrame, AFrameHandedInOutsideTheContainerIsClampedNotWrittenPast) {
    editor.setPrvCropFrame(QRectF(400, 10, 50, 50));
    // The origin is clamped first, then the size is cut to the room left: x = 400 becomes 300,
    // where no width remains. An empty frame leaves the whole mask dimmed.
    EXPECT_EQ(editor.cropFrame(), QRectF(300, 10, 0, 50));
    EXPECT_TRUE(std::all_of(editor.maskBytes().begin(), editor.maskBytes().end(), [](unsigned char v) { return v == 128; }));
    editor.setPrvCropFrame(QRectF(-20, 350, 100, 200));
    // A negative x is moved to 0 without shortening the width of 100, while the height is cut to
    // 400 - 350 = 50.
    EXPECT_EQ(editor.cropFrame(), QRectF(0, 350, 100, 50));
    EXPECT_EQ(editor.currentCropMode(), QSCropModeFree);
}

TEST_F(CropFrame, UnknownModesAreTracedAndLeaveTheFrame) {
    QStringList lines;
    platform::Trace::setSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    editor.setCropMode(6);
    editor.setCropFrameRect(-1);
    // The sink holds a reference to the local list, so it must be removed before the test returns.
    platform::Trace::setSink({});
    EXPECT_EQ(lines.filter("Failed Line:").size(), 2);
    EXPECT_EQ(editor.cropFrame(), QRectF(75, 100, 150, 200));
    EXPECT_EQ(editor.currentCropMode(), QSCropModeFree);
}

TEST(QSShadowPath, OutlinesFollowTheBoundsSize) {
    platform::View view(QRectF(5, 5, 100, 50));
    EXPECT_EQ(QSShadowPath::renderRect(&view).boundingRect(), QRectF(0, 0, 100, 50));
    // Paths start from x = 0 although the view sits at (5, 5): only its size counts. This outline
    // lies below the 50 high bounds, from y = 55 to 70.
    EXPECT_EQ(QSShadowPath::renderEllipse(&view).boundingRect(), QRectF(0, 55, 90, 15));
    const QPainterPath trapezoid = QSShadowPath::renderTrapezoid(&view);
    EXPECT_EQ(trapezoid.elementCount(), 4);
    EXPECT_EQ(QPointF(trapezoid.elementAt(2)), QPointF(115, 57.5));
    const QPainterPath curl = QSShadowPath::renderPaperCurl(&view);
    EXPECT_EQ(curl.currentPosition(), QPointF(0, 55));
}

}  // namespace
