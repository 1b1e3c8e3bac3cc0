/*
 * Sends single strokes through a mask canvas and checks the bytes they leave, the entries recorded
 * for undo, the copy pushed to the engine and the guide steps requested. A stroke is begun, moved
 * and ended on the selected slot, and its pixels can be read from the buffer at once. Pushes
 * arrive later, so tests wait for idle before they look at the engine. The lowest bit of a mask
 * byte marks erased pixels, which keeps painted values even.
 */
#include <gtest/gtest.h>

#include "editor/QSMaskStartupGuideHook.h"
#include "editor/QSMaskViewGuideHook.h"
#include "foundation/MXProperty.h"
#include "guides/MXStartupGuide.h"
#include "tests/editor/MaskCanvasFixture.h"

using namespace mask_test;

namespace {

int count(const Bytes& bytes, const std::function<bool(uint8_t)>& test) {
    int n = 0;
    for (uint8_t v : bytes) n += test(v) ? 1 : 0;
    return n;
}

// Rows are packed at the given width, and the cast makes the offset a size_t product. The caller
// keeps x and y inside the mask.
uint8_t at(const Bytes& bytes, int width, int x, int y) {
    return bytes[static_cast<size_t>(y) * width + x];
}

TEST(MaskCanvasStroke, PaintStoresEvenValuesWithA254Core) {
    CanvasRig rig;
    rig.stroke(line({10, 40}, {50, 40}));
    const Bytes mask = rig.buffer();
    EXPECT_EQ(at(mask, rig.width, 30, 40), 254);
    EXPECT_EQ(at(mask, rig.width, 30, 10), 0);
    // An odd byte would read as an erased pixel, so even the soft edge of a paint stroke must hold
    // even values.
    EXPECT_EQ(count(mask, [](uint8_t v) { return v & 1; }), 0);
    EXPECT_GT(count(mask, [](uint8_t v) { return v > 2 && v < 254; }), 0) << "antialiased edge";
}

TEST(MaskCanvasStroke, ClosedLoopIsFilledOpenOneIsNot) {
    CanvasRig closed;
    closed.stroke(ring({32, 40}, 18));
    // The centre is 18 pixels from the ring, and the open arc with the same radius leaves it at 0,
    // so 254 here comes from the fill and not from the width of the brush.
    EXPECT_EQ(at(closed.buffer(), closed.width, 32, 40), 254);

    CanvasRig open;
    open.stroke(arc({32, 40}, 18, 0, 270));
    EXPECT_EQ(at(open.buffer(), open.width, 32, 40), 0);
    EXPECT_EQ(at(open.buffer(), open.width, 50, 40), 254);
}

TEST(MaskCanvasStroke, EraserInsideALoopLeavesMarkedUnpaintedPixels) {
    CanvasRig rig;
    rig.stroke(ring({32, 40}, 18));
    rig.stroke(line({28, 40}, {36, 40}), /*erase=*/true);
    const Bytes mask = rig.buffer();
    const uint8_t hole = at(mask, rig.width, 32, 40);
    EXPECT_EQ(hole & 1, 1);
    // Odd and at most 2 leaves exactly 1: the erased mark with no paint under it.
    EXPECT_LE(hole, 2) << "fully erased";
    EXPECT_EQ(at(mask, rig.width, 32, 30), 254) << "the rest of the disc stays";
    // Painting over the marked hole takes full paint again; inside the loop that is 254.
    rig.stroke(line({30, 40}, {34, 40}));
    EXPECT_EQ(at(rig.buffer(), rig.width, 32, 40), 254);
}

TEST(MaskCanvasStroke, TwoPointStrokeIsRecordedAndPushedTapIsNot) {
    CanvasRig rig;
    rig.stroke({{10, 10}});  // a tap
    rig.canvas->waitUntilIdle();
    EXPECT_TRUE(rig.canvas->maskPoints(1).empty());
    EXPECT_EQ(count(rig.buffer(), [](uint8_t v) { return v != 0; }), 0);
    EXPECT_TRUE(rig.engine.pushes().empty());

    rig.stroke({{10, 10}, {30, 10}});
    rig.canvas->waitUntilIdle();
    ASSERT_EQ(rig.canvas->maskPoints(1).size(), 1u);
    // The entry holds a header point followed by the two touch points. The single point of the tap
    // gave neither an entry nor a push.
    EXPECT_EQ(rig.canvas->maskPoints(1)[0].size(), 3u);
    EXPECT_EQ(rig.engine.engineCopy(1), rig.buffer());
    // Undo takes exactly that segment away.
    rig.canvas->maskUndo();
    EXPECT_EQ(count(rig.buffer(), [](uint8_t v) { return v != 0; }), 0);
}

TEST(MaskCanvasStroke, StrokeHeaderHoldsTheBrushTakenAtTheStart) {
    CanvasRig rig(640, 852);
    rig.canvas->setLineDepth(QSMaskCanvas::kLineDepthPhone);
    rig.canvas->setZoomScale(1);
    EXPECT_NEAR(rig.canvas->calcBrushSize(), 31.37, 0.01);
    rig.canvas->beginStroke({100, 100});
    rig.canvas->setZoomScale(4);  // zooming mid-stroke does not change it
    rig.canvas->moveStroke({120, 100});
    rig.canvas->moveStroke({140, 100});
    rig.canvas->endStroke();
    ASSERT_EQ(rig.canvas->maskPoints(1).size(), 1u);
    // The header's y carries the brush size from the start of the stroke, so a replay is
    // independent of the zoom at that time.
    EXPECT_NEAR(rig.canvas->maskPoints(1)[0][0].y(), 31.37, 0.01);
    rig.canvas->toggleBrushMode();
    // A negative size means erase, and the magnitude shrinks with zoom: 31.37 / 4 is about 7.84.
    EXPECT_NEAR(rig.canvas->calcBrushSize(), -31.37 / 4, 0.01);
}

TEST(MaskCanvasStroke, SlotZeroAndEraseWithoutOverlayNeverStart) {
    CanvasRig rig;
    rig.canvas->setBitmapMask(0);
    // Slot 0 refuses the stroke before a buffer is allocated for it.
    EXPECT_FALSE(rig.canvas->beginStroke({10, 10}));
    EXPECT_EQ(rig.table.buffer(0), nullptr);

    rig.canvas->setBitmapMask(2);
    rig.stroke(line({10, 10}, {40, 10}));
    rig.canvas->maskClear();  // removes the overlay
    EXPECT_FALSE(rig.canvas->hasMaskOverlay());
    rig.canvas->toggleBrushMode();
    // Once the clear has removed the overlay there is nothing to erase, so the erase stroke is
    // refused at its start.
    EXPECT_FALSE(rig.canvas->beginStroke({10, 10}));
}

// Requests are only noted and do not advance the last step, so the test alone sets the state the
// canvas sees.
class RecordingGuide : public QSMaskViewGuideHook {
public:
    int last = 6;
    std::vector<int> shown;
    int lastGuide() const override { return last; }
    void showGuide(int step) override { shown.push_back(step); }
};

TEST(MaskCanvasStroke, LoopFillAsksForGuideSevenWhileSlotsRemainThenNine) {
    CanvasRig rig;
    RecordingGuide guide;
    rig.canvas->setGuideHook(&guide);
    rig.stroke(line({10, 10}, {40, 10}));  // slot 2 of 3 has no buffer yet
    guide.last = 8;
    rig.canvas->setBitmapMask(2);
    rig.stroke(line({10, 10}, {40, 10}));
    guide.last = 7;
    // The three strokes see last steps 6, 8 and 7. The first asks for 7, the second for 9 now that
    // slot 2 has a buffer too, and this one asks for nothing.
    rig.stroke(line({10, 20}, {40, 20}));
    EXPECT_EQ(guide.shown, (std::vector<int>{7, 9}));
}

TEST(MaskCanvasStroke, StartupGuideHearsTheCanvasRequest) {
    MXProperty::sharedInstance().setProperty(PROPERTY_GUIDE, false);  // steps are recorded, not shown
    MXStartupGuide guide(MXProperty::sharedInstance(), [](int, const QString&) {});
    QSMaskStartupGuideHook hook(guide);
    CanvasRig rig;
    rig.canvas->setGuideHook(&hook);
    // Step 6 has to be the last one before the stroke, as that is the state from which the canvas
    // asks for 7.
    guide.showGuide(6);
    rig.stroke(line({10, 10}, {40, 10}));
    EXPECT_EQ(guide.lastGuide(), 7);
}

}  // namespace
