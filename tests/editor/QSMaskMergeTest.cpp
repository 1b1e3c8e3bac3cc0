/*
 * Pins the byte arithmetic of the mask buffers: merging a stroke's coverage, filling closed loops
 * and turning mask bytes into overlay colours. A mask byte carries an amount and, in its lowest
 * bit, a mark left by the eraser, and the merge and fill cases turn on that bit. Expected results
 * are literal bytes, so a change in rounding shows up here.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "editor/QSMaskColorTable.h"
#include "editor/QSMaskMerge.h"

namespace {

struct MergeCase {
    const char* name;
    bool painting;
    uint8_t before;
    uint8_t coverage;
    uint8_t after;
};

class MaskMergeRule : public testing::TestWithParam<MergeCase> {};

TEST_P(MaskMergeRule, GivesPinnedValueAndClearsTheCanvas) {
    const MergeCase& c = GetParam();
    // One pixel is covered. Its neighbours 7 and 9 are odd, so a merge that cleared the low bit of
    // uncovered pixels would be caught.
    uint8_t canvas[4] = {0, c.coverage, 0, 0};
    uint8_t buffer[4] = {7, c.before, 9, 0};
    QSMaskMerge::mergeCanvas(canvas, buffer, 4, QRect(0, 0, 4, 1), c.painting);
    EXPECT_EQ(buffer[1], c.after);
    EXPECT_EQ(canvas[1], 0);
    // Pixels the stroke did not cover are left alone.
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[2], 9);
    EXPECT_EQ(buffer[3], 0);
}

// Painting keeps the larger amount and the old low bit: 10 under coverage 131 gives 130, but 127
// under 255 gives 255 because 127 was odd. A full erase of 254 ends at 1, not 0, to keep the mark;
// a byte of 0 gets no mark.
INSTANTIATE_TEST_SUITE_P(
    Values, MaskMergeRule,
    testing::Values(MergeCase{"PaintNeverLowers", true, 200, 120, 200},
                    MergeCase{"PaintStoresEven", true, 0, 255, 254},
                    MergeCase{"PaintKeepsEraserMark", true, 127, 255, 255},
                    MergeCase{"PaintOddCoverageOnUntouched", true, 10, 131, 130},
                    MergeCase{"FullEraseLeavesMark", false, 254, 255, 1},
                    MergeCase{"HalfErase", false, 254, 128, 127},
                    MergeCase{"EraseOfNothingStaysNothing", false, 0, 255, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A w x h buffer drawn from rows of characters: '#' 254, '+' 255, '.' 0, digits as given values.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    uint8_t at(int x, int y) const { return bytes[static_cast<size_t>(y) * width + x]; }
    uint8_t& at(int x, int y) { return bytes[static_cast<size_t>(y) * width + x]; }
};

// Size 20, inset 2 and thickness 2 give a ring over 2 to 17 both ways, with 4 to 15 left empty
// inside.
Picture filledRing(int size, int inset, int thickness) {
    Picture p{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    for (int y = inset; y < size - inset; ++y)
        for (int x = inset; x < size - inset; ++x) {
            const bool edge = x < inset + thickness || x >= size - inset - thickness || y < inset + thickness ||
                              y >= size - inset - thickness;
            if (edge) p.at(x, y) = 254;
        }
    return p;
}

TEST(MaskLoopFill, FillsTheInsideOfAClosedRingAndKeepsAnErasedHole) {
    Picture p = filledRing(20, 2, 2);
    p.at(10, 10) = 1;    // fully erased inside the ring
    p.at(9, 9) = 127;    // half erased inside the ring
    p.at(12, 12) = 100;  // partly painted, never erased
    // Odd bytes carry the eraser's mark and survive the fill; the even 100 is raised to 254.
    const auto changed = QSMaskMerge::fillClosedLoop(p.bytes.data(), p.width, p.height);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->contains(7, 7) && changed->contains(12, 12)) << changed->x() << "," << changed->y();
    EXPECT_FALSE(changed->contains(2, 2));  // the ring itself was already 254
    EXPECT_EQ(p.at(7, 7), 254);
    EXPECT_EQ(p.at(12, 12), 254);
    EXPECT_EQ(p.at(10, 10), 1);
    EXPECT_EQ(p.at(9, 9), 127);
    EXPECT_EQ(p.at(1, 1), 0);
}

TEST(MaskLoopFill, LeavesAnOpenShapeOpenAndDropsEraserMarksOutsideLoops) {
    Picture p = filledRing(20, 2, 2);
    // The gap cuts both rows of the top side, since one remaining row would still close the loop.
    for (int y = 2; y < 4; ++y)
        for (int x = 8; x < 12; ++x) p.at(x, y) = 0;  // a gap in the top side
    p.at(0, 19) = 37;                                // erased fringe outside every loop
    p.at(1, 19) = 60;
    // Only the erased fringe changes, so only it needs a redraw.
    EXPECT_EQ(QSMaskMerge::fillClosedLoop(p.bytes.data(), p.width, p.height), QRect(0, 19, 1, 1));
    EXPECT_EQ(p.at(10, 10), 0);
    EXPECT_EQ(p.at(2, 10), 254);
    // Outside a loop the mark bit is dropped, 37 to 36; 60 is even and stays.
    EXPECT_EQ(p.at(0, 19), 36);
    EXPECT_EQ(p.at(1, 19), 60);
}

TEST(MaskLoopFill, TurnsFullPaintInsideALoopInto254AndKeepsBorderPixels) {
    Picture p = filledRing(16, 0, 1);  // the ring runs along the outer rows and columns
    // 255 is odd too, but as full paint it becomes 254 instead of being kept like 127.
    p.at(0, 0) = 255;
    p.at(15, 15) = 255;
    QSMaskMerge::fillClosedLoop(p.bytes.data(), p.width, p.height);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(p.at(x, y), 254) << x << "," << y;
}

TEST(MaskColorTable, EntriesArePremultipliedSlotColours) {
    const QSMaskColorTable table;
    // Alpha is half the mask byte rounded down: 254 and 255 both give 0x7F, 128 gives 0x40.
    EXPECT_EQ(table.entry(1, 254), 0x7F7F0909u);
    EXPECT_EQ(table.entry(3, 128), 0x40054005u);
    EXPECT_EQ(table.entry(5, 255), 0x7F09097Fu);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(table.entry(0, static_cast<uint8_t>(v)), 0u);
    for (int r = 0; r < 8; ++r) ASSERT_EQ(table.entry(r, 0), 0u);
}

TEST(MaskColorTable, OverlaysMapBytesAndLetLaterSlotsWin) {
    const QSMaskColorTable table;
    std::vector<uint8_t> one = {0, 254, 254, 0}, two = {0, 0, 128, 0}, edited = {254, 254, 254, 254};
    // Slot 2 is painted everywhere but is the one passed as edited, so pixel 0 stays clear. At
    // pixel 2 slots 1 and 3 overlap and slot 3 shows.
    const uint8_t* masks[6] = {nullptr, one.data(), edited.data(), two.data(), nullptr, nullptr};
    const QImage overlay = table.slotOverlay(one.data(), 4, 1, 1);
    EXPECT_EQ(overlay.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(overlay.pixel(0, 0), 0u);
    EXPECT_EQ(overlay.pixel(1, 0), 0x7F7F0909u);
    const QImage others = table.othersOverlay(masks, 4, 1, 2);
    EXPECT_EQ(others.pixel(0, 0), 0u);
    EXPECT_EQ(others.pixel(1, 0), table.entry(1, 254));
    EXPECT_EQ(others.pixel(2, 0), table.entry(3, 128));
}

}  // namespace
