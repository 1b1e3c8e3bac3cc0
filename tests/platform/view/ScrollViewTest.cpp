/*
 * Checks how a scroll view answers drags, the wheel, zooming, paging and animated moves, and how a
 * bitmap context draws into memory it is lent. The Scrolling fixture gives a 320 x 400 view
 * content of 960 x 400, so unzoomed it can scroll from 0 to 640 across and not at all down. Input
 * goes through the window, and tests advance the stepped clock where a result needs time to pass.
 * Recorder counts the callbacks and names the view to zoom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/view/BitmapContext.h"
#include "platform/view/Button.h"
#include "platform/view/ScrollView.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidEndDecelerating(ScrollView*) override { ++settled; }
    View* viewForZooming(ScrollView*) override { return zooming; }
    int scrolls = 0, settled = 0;
    // Null offers no view for zooming, so tests that zoom set it first.
    View* zooming = nullptr;
};

class Scrolling : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        scroll = new ScrollView(QRectF(0, 0, 320, 400));
        scroll->setContentSize(QSizeF(960, 400));
        scroll->setDelegate(&recorder);
        // As large as the content size, so before any zoom a point in this view is also a point of
        // the scrolled content.
        content = new View(QRectF(0, 0, 960, 400));
        scroll->addSubview(content);
        window->view()->addSubview(scroll);
    }
    ScrollView* scroll = nullptr;
    View* content = nullptr;
    Recorder recorder;
};

// Ctrl+wheel pinches about the pointer: the content under it stays under it as it zooms, in
// and out, from a scrolled start; a right-button drag (two fingers) then pans the zoomed content.
TEST_F(Scrolling, CtrlWheelZoomsAboutThePointerAndARightDragPans) {
    recorder.zooming = content;
    scroll->setMaximumZoomScale(4);
    scroll->setContentOffset(QPointF(100, 0), false);
    const QPointF pointer(80, 120);
    // The null view stands for window coordinates. With the offset at 100, the pointer at (80,
    // 120) is over content point (180, 120).
    const QPointF underPointer = content->convertPointFrom(pointer, nullptr);
    for (int steps : {1, 1, 1, -1}) {
        wheel(pointer, steps, Qt::ControlModifier);
        const QPointF now = content->convertPointFrom(pointer, nullptr);
        EXPECT_NEAR(now.x(), underPointer.x(), 1e-6);
        EXPECT_NEAR(now.y(), underPointer.y(), 1e-6);
    }
    // Each step changes the scale by a factor of 1.1; three in and one out leave 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(scroll->zoomScale(), 1.21, 1e-9);
    advance(0.3);  // the wheel's pinch ends once the wheel is still
    const QPointF before = scroll->contentOffset();
    drag({{200, 300}, {150, 260}}, 100, Qt::RightButton);
    // The fingers move by (-50, -40) and the offset by the opposite. There is room downwards
    // because the zoomed content is 484 high in a view of 400.
    EXPECT_EQ(scroll->contentOffset() - before, QPointF(50, 40));
}

TEST_F(Scrolling, DraggingMovesTheContentWithinItsSize) {
    press(QPointF(300, 200));
    moveTo(QPointF(200, 200));
    moveTo(QPointF(100, 200));
    // The finger went from 300 to 100, so the content follows it by 200.
    EXPECT_EQ(scroll->contentOffset(), QPointF(200, 0));
    EXPECT_GT(recorder.scrolls, 0);
    moveTo(QPointF(-900, 200));
    // The finger has moved 1200 in all, but 960 - 320 leaves only 640 to scroll, and the offset
    // does not overshoot while dragging.
    EXPECT_EQ(scroll->contentOffset(), QPointF(640, 0));  // no further than the content allows
    release(QPointF(-900, 200));
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(Scrolling, PagingSettlesOnTheNearestPageAndTellsTheDelegate) {
    scroll->setPagingEnabled(true);
    press(QPointF(300, 200));
    moveTo(QPointF(250, 200));
    advance(0.5);  // slow: no flick
    moveTo(QPointF(110, 200));
    // The pause and the tiny last move keep the speed low at release, so distance alone picks the
    // page.
    advance(0.5);
    moveTo(QPointF(109, 200));
    release(QPointF(109, 200));
    advance(ScrollView::kAnimatedScrollDuration);
    // The drag covered 300 - 109 = 191, more than half of a 320 wide page, so it settles on the
    // second page.
    EXPECT_EQ(scroll->contentOffset(), QPointF(320, 0));
    EXPECT_EQ(recorder.settled, 1);
}

TEST_F(Scrolling, TouchesOnAButtonInsideAreCancelledOnceTheDragStarts) {
    auto* button = new Button(QRectF(100, 100, 100, 100));
    content->addSubview(button);
    QStringList events;
    button->addAction(TouchUpInside, [&](Control*) { events << "up"; });
    button->addAction(TouchCancel, [&](Control*) { events << "cancel"; });
    // A plain tap first shows that the button works inside the scroll view.
    tap(QPointF(150, 150));
    press(QPointF(150, 150));
    // Thirty units are enough to start a drag, so the button gets a cancel now and no up event at
    // the release.
    moveTo(QPointF(120, 150));
    release(QPointF(120, 150));
    EXPECT_EQ(events, QStringList({"up", "cancel"}));
}

TEST_F(Scrolling, AnimatedOffsetAndWheelAndZoom) {
    scroll->setContentOffset(QPointF(320, 0), true);
    // The offset takes its final value at once; only the presentation bounds follow the animation
    // as the clock advances.
    EXPECT_EQ(scroll->contentOffset(), QPointF(320, 0));
    EXPECT_EQ(scroll->presentationBounds().topLeft(), QPointF(0, 0));
    advance(ScrollView::kAnimatedScrollDuration);
    EXPECT_EQ(scroll->presentationBounds().topLeft(), QPointF(320, 0));
    wheel(QPointF(160, 200), -2);
    // Two steps back scroll 80, which is 40 a step. The wheel moves sideways here, as the content
    // is no higher than the view.
    EXPECT_EQ(scroll->contentOffset(), QPointF(400, 0));

    recorder.zooming = content;
    scroll->setMaximumZoomScale(3);
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), QSizeF(1920, 800));
    EXPECT_EQ(content->frame().topLeft(), QPointF(0, 0));
    // Beyond the maximum, so the scale stops at 3.
    scroll->setZoomScale(9);
    EXPECT_EQ(scroll->zoomScale(), 3);
    scroll->zoomToRect(QRectF(480, 200, 160, 200), false);  // in the content's own units
    EXPECT_EQ(scroll->zoomScale(), 2);
    // A 160 x 200 area fills the 320 x 400 view at scale 2, and its corner (480, 200) then lies at
    // (960, 400).
    EXPECT_EQ(scroll->contentOffset(), QPointF(960, 400));
}

TEST_F(Scrolling, TwoFingerPanLeavesOneFingerTouchesToTheContent) {
    scroll->panGestureRecognizer()->setMinimumNumberOfTouches(2);
    // The mouse is a single finger, one short of what the pan now needs, so the offset stays put.
    press(QPointF(300, 200));
    moveTo(QPointF(100, 200));
    release(QPointF(100, 200));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

TEST(BitmapContexts, DrawingLandsInTheCallersMemory) {
    std::vector<uchar> rgba(8 * 4 * 4, 0);
    // Eight pixels of four bytes make rows of 32 bytes, with no padding.
    BitmapContext context(rgba.data(), 8, 4, 8 * 4, QImage::Format_RGBA8888);
    ASSERT_TRUE(context.isValid());
    EXPECT_EQ(context.image().constBits(), rgba.data());
    context.painter()->fillRect(QRectF(0, 0, 4, 4), QColor(10, 20, 30));
    context.finish();
    EXPECT_EQ(rgba[0], 10);
    EXPECT_EQ(rgba[1], 20);
    EXPECT_EQ(rgba[2], 30);
    EXPECT_EQ(rgba[3], 255);
    // Byte 19 is the alpha of pixel 4 in the first row, the first one right of the filled area.
    EXPECT_EQ(rgba[4 * 4 + 3], 0);  // the right half untouched
    const Image copy = context.makeImage(2);
    // At scale 2, 8 x 4 pixels measure 4 x 2 units. The image has pixels of its own, so it does
    // not depend on the caller's buffer.
    EXPECT_EQ(copy.size(), QSizeF(4, 2));
    EXPECT_NE(copy.pixels().constBits(), rgba.data());
}

TEST(BitmapContexts, RowsTooShortOrNoMemoryGiveAnInvalidContext) {
    std::vector<uchar> gray(16);
    // Eight gray pixels need 8 bytes a row, and only 4 are given.
    EXPECT_FALSE(BitmapContext(gray.data(), 8, 2, 4, QImage::Format_Grayscale8).isValid());
    EXPECT_FALSE(BitmapContext(nullptr, 8, 2, 8, QImage::Format_Grayscale8).isValid());
    BitmapContext valid(gray.data(), 8, 2, 8, QImage::Format_Grayscale8);
    EXPECT_TRUE(valid.isValid());
}

}  // namespace
