/*
 * Takes the crop tool through opening, dragging, ratio buttons, accepting, cancelling and
 * switching tools. The frame is edited in the coordinates of the editor's container, which covers
 * the picture as shown, while the stored crop is in picture pixels, so the tests convert between
 * the two. The picture view gives up its crop while the editor is open. Accepting or switching
 * tools writes the frame back, and cancelling restores the crop held by the edit history.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "editor/CropViewController.h"
#include "editor/CropableView.h"
#include "editor/QSCropView.h"
#include "engine/MXEditHistroy.h"
#include "platform/Clock.h"
#include "platform/view/ImageView.h"
#include "platform/view/ScrollView.h"
#include "platform/view/TouchSimulator.h"
#include "tests/editor/ResultScreenFixture.h"
#include "tests/ui/support/TestImages.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

using testing_support::solidImage;

namespace {

class CropTool : public testing_support::ResultScreenFixture {
protected:
    // Returns null when the crop tool did not become the current toolbar, so callers assert before
    // using it.
    CropViewController* openTool() {
        tapTool(ResultViewController::TagCrop);
        return dynamic_cast<CropViewController*>(screen->pCurSubToolbar());
    }
    // Frame corners are given in container coordinates, but the touch simulator and the rendered
    // image use those of the window.
    QPointF inWindow(QSCropView* editor, const QPointF& containerPoint) {
        return editor->pContainer()->convertPointTo(containerPoint, window->view());
    }
    void accept() {
        tapOn(screen->pBtnMenu());
        settle();
    }
};

TEST_F(CropTool, OpensOverTheWholePictureInFreeModeAndFadesIn) {
    open(solidImage(640, 852));
    tapTool(ResultViewController::TagCrop);
    auto* tool = dynamic_cast<CropViewController*>(screen->pCurSubToolbar());
    ASSERT_TRUE(tool);
    QSCropView* editor = tool->pCropView();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->pContainer()->frame(), screen->pResultImage()->frame());
    // The frame is measured from the container's corner, not the screen's, so the whole picture
    // starts at (0, 0).
    EXPECT_EQ(editor->cropFrame(), QRectF(QPointF(), screen->pResultImage()->frame().size()));
    EXPECT_EQ(editor->currentCropMode(), QSCropModeFree);
    for (int handle = 0; handle < 8; ++handle) EXPECT_FALSE(editor->handle(handle)->isHidden()) << handle;
    EXPECT_TRUE(tool->buttonForTag(CropViewController::TagFree)->isSelected());
    EXPECT_DOUBLE_EQ(editor->alpha(), 1);
    // Scrolling is off while cropping, so a drag on a handle can't also move the picture
    // underneath.
    EXPECT_FALSE(screen->pMainScroll()->isScrollEnabled());
    EXPECT_EQ(tool->buttonForTag(CropViewController::TagVertical)->captionLabel()->text(), "4:6");
}

TEST_F(CropTool, TheFadeWaitsFourTenthsOfASecond) {
    open(solidImage(640, 852));
    tapOn(screen->pBtnCrops());
    auto* tool = dynamic_cast<CropViewController*>(screen->pCurSubToolbar());
    ASSERT_TRUE(tool && tool->pCropView());
    // No time may pass between the tap and this line. After 0.35 seconds the 0.4 second wait is
    // still running and nothing shows; after 0.75 seconds in all, both the wait and the fade are
    // over.
    platform::Clock::shared().advance(0.35);
    EXPECT_DOUBLE_EQ(tool->pCropView()->presentationAlpha(), 0);
    platform::Clock::shared().advance(0.4);
    EXPECT_DOUBLE_EQ(tool->pCropView()->presentationAlpha(), 1);
}

TEST_F(CropTool, RatioButtonsShapeTheFrameAndOneButtonIsSelected) {
    open(solidImage(640, 852));
    CropViewController* tool = openTool();
    ASSERT_TRUE(tool);
    // Free mode comes last because the tool opens in it. Tapped first, it would pass even if the
    // button did nothing.
    const struct {
        int tag, mode;
    } cases[] = {{CropViewController::TagHorizontal, QSCropMode16x9},
                 {CropViewController::TagSquare, QSCropModeSquare},
                 {CropViewController::TagVertical, QSCropMode4x6},
                 {CropViewController::TagFree, QSCropModeFree}};
    for (const auto& c : cases) {
        tapOn(tool->buttonForTag(c.tag));
        EXPECT_EQ(tool->pCropView()->currentCropMode(), c.mode);
        // Goes through all four tags, so a button left selected from the round before is noticed
        // too.
        for (int tag = 0; tag < 4; ++tag) EXPECT_EQ(tool->buttonForTag(tag)->isSelected(), tag == c.tag);
    }
}

TEST_F(CropTool, AcceptingStoresTheFrameInPicturePixelsAndReopeningShowsItInFreeMode) {
    open(solidImage(640, 852));
    // Accepting closes the tool, which deletes itself.
    const QPointer<CropViewController> tool = openTool();
    ASSERT_TRUE(tool);
    QSCropView* editor = tool->pCropView();
    const double container = editor->pContainer()->bounds().width();
    // Plants a finished result in the history, so the null check after accepting shows that a new
    // crop discards it.
    history().set_pResultImage(solidImage(8, 8));
    // A real drag of the bottom-right handle up and to the left.
    const QRectF before = editor->cropFrame();
    platform::TouchSimulator finger(*window);
    // The drag goes through window coordinates like a real touch. Moving the bottom-right handle
    // by (-60, -80) should shrink the frame by 60 in width and 80 in height and leave its top-left
    // corner in place.
    finger.press(inWindow(editor, before.bottomRight()));
    finger.moveTo(inWindow(editor, before.bottomRight() - QPointF(60, 80)));
    finger.release(inWindow(editor, before.bottomRight() - QPointF(60, 80)));
    const QRectF frame = editor->cropFrame();
    // Mouse events land on whole pixels of the widget.
    EXPECT_NEAR(frame.width(), before.width() - 60, 0.5);
    EXPECT_NEAR(frame.height(), before.height() - 80, 0.5);

    accept();
    // Picture pixels per container point. With a container 320 wide, f would be 2, and a frame 100
    // wide would be stored as 200 pixels.
    const double f = 640 / container;
    const QRectF stored = screen->pResultImage()->_oCropRect();
    EXPECT_NEAR(stored.width(), frame.width() * f, 1e-6);
    EXPECT_NEAR(stored.height(), frame.height() * f, 1e-6);
    EXPECT_EQ(history().originalCropRect(), stored);
    EXPECT_TRUE(history().resultImage().isNull());
    EXPECT_FALSE(screen->pResultImage()->_pCropedimage().isNull());
    // The tool may be deleted by now or still be waiting for it, in which case its editor must
    // already be gone.
    EXPECT_TRUE(!tool || !tool->pCropView());

    CropViewController* again = openTool();
    ASSERT_TRUE(again);
    // Reopening turns the stored pixels back into container points, so the frame must come out at
    // the size it was dragged to.
    const QRectF shown = again->pCropView()->cropFrame();
    EXPECT_NEAR(shown.width(), frame.width(), 1e-6);
    EXPECT_NEAR(shown.height(), frame.height(), 1e-6);
    // Only the rectangle comes back. A frame accepted in another mode would have no mode stored
    // with it in these checks, so free mode is what the reopened tool is expected to show.
    EXPECT_EQ(again->pCropView()->currentCropMode(), QSCropModeFree);
    // While the frame editor is up the picture is shown whole.
    EXPECT_TRUE(screen->pResultImage()->_pCropedimage().isNull());
    EXPECT_EQ(screen->pResultImage()->_oCropRect(), QRectF());
}

TEST_F(CropTool, CancelPutsTheCommittedCropBack) {
    open(solidImage(640, 852));
    ASSERT_TRUE(openTool());
    tapOn(dynamic_cast<CropViewController*>(screen->pCurSubToolbar())->buttonForTag(CropViewController::TagSquare));
    accept();
    // Read from the history, because the picture view loses its crop as soon as the tool opens
    // again.
    const QRectF committed = history().originalCropRect();
    // An empty rectangle here would make the comparison after the cancel pass without a crop ever
    // being restored.
    ASSERT_FALSE(committed.isEmpty());
    CropViewController* tool = openTool();
    // Changes the frame before cancelling, so the cancel has something to throw away.
    tapOn(tool->buttonForTag(CropViewController::TagHorizontal));
    tapOn(screen->pBtnBack());
    settle();
    EXPECT_EQ(screen->pResultImage()->_oCropRect(), committed);
    // The cut is made again as well, not just the rectangle. Its size is the crop's size rounded
    // to whole pixels.
    EXPECT_EQ(screen->pResultImage()->_pCropedimage().size(), committed.size().toSize());
}

TEST_F(CropTool, SwitchingToAnotherToolRecordsTheFrame) {
    open(solidImage(640, 852));
    CropViewController* tool = openTool();
    ASSERT_TRUE(tool);
    tapOn(tool->buttonForTag(CropViewController::TagSquare));
    // Nothing was accepted here. Leaving for another tool has to store the square frame all the
    // same.
    tapTool(ResultViewController::TagFilter);
    const QRectF stored = screen->pResultImage()->_oCropRect();
    EXPECT_NEAR(stored.width(), stored.height(), 1e-6);
    EXPECT_GT(stored.width(), 0);
    // The picture is now fitted to the crop's shape.
    EXPECT_NEAR(screen->pResultImage()->frame().width(), screen->pResultImage()->frame().height(), 1e-6);
}

}  // namespace

namespace {

TEST_F(CropTool, ThePictureOutsideTheFrameIsShownDimmed) {
    // On a plain white picture, a darker pixel can come only from what is drawn over it.
    open(solidImage(640, 852, Qt::white));
    CropViewController* tool = openTool();
    ASSERT_TRUE(tool);
    tapOn(tool->buttonForTag(CropViewController::TagSquare));
    QSCropView* editor = tool->pCropView();
    const QRectF frame = editor->cropFrame();
    // Rendered at scale 1, so a window point is also the pixel to look at.
    const QImage shown = window->renderImage(1);
    // Thirty points off the centre both ways, so a horizontal or vertical line through the middle
    // of the frame would not be hit.
    const QPointF inside = inWindow(editor, frame.center() + QPointF(30, 30));
    // Halfway between the picture's top and the frame's top. The picture is taller than wide, so a
    // square frame leaves a strip there.
    const QPointF above = inWindow(editor, QPointF(frame.center().x(), frame.top() / 2));
    const QColor lit = shown.pixelColor(inside.toPoint());
    const QColor dimmed = shown.pixelColor(above.toPoint());
    EXPECT_EQ(lit, QColor(Qt::white));
    // White has a lightness of 255. The two limits, 96 and 160, lie 32 either side of 128, so the
    // outside must be about half as bright and not black.
    EXPECT_LT(dimmed.lightness(), 160);
    EXPECT_GT(dimmed.lightness(), 96);
}

}  // namespace
