/*
 * Exercises the core's numbered preview slots: loading a JPEG shot into one, replacing it,
 * removing it, and resetting them all together with masks, homographies and filter thumbnails.
 * Shots are converted to the preview size, which depends on the rig's screen flag. Several tests
 * start a trace log only after their setup, so that it records just the calls under test.
 */
#include <gtest/gtest.h>

#include "engine/QSImageConverter.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using namespace engine_test;

TEST(MXCoreSlots, PreviewSizeFollowsTheScreen) {
    EngineRig low(false), high(true);
    EXPECT_EQ(low.core.getPreviewWidth(), 320);
    EXPECT_EQ(low.core.getPreviewHeight(), 426);
    EXPECT_EQ(high.core.getPreviewWidth(), 640);
    EXPECT_EQ(high.core.getPreviewHeight(), 852);
    high.core.reset();
    EXPECT_EQ(high.core.getPreviewWidth(), 640);
    EXPECT_EQ(high.core.getPreviewHeight(), 852);
}

TEST(MXCoreSlots, LoadingStoresTheConvertedShotAndReplacesTheOldOne) {
    EngineRig rig(false);
    // The shots are larger than the low preview, so loading has to scale: 640 * 320 / 480 is
    // 426.67, and the preview is 426 high.
    const QByteArray red = encodeJpeg(solidImage(480, 640, Qt::red)), blue = encodeJpeg(solidImage(480, 640, Qt::blue));
    ASSERT_TRUE(rig.core.setPreviewImage(red, 2));
    const auto expected = QSImageConverter::imageUncompress(blue, 320, 426);
    ASSERT_TRUE(rig.core.setPreviewImage(blue, 2));
    // Covers 320 * 426 * 3 = 408960 bytes, three per pixel. The slot's pointer carries no length,
    // so the load must have succeeded before this line.
    EXPECT_TRUE(std::equal(expected.get(), expected.get() + 320 * 426 * 3, rig.core.getPreviewImage(2)));
    EXPECT_FALSE(rig.core.getPreviewImage(1));
}

TEST(MXCoreSlots, UndecodableShotLeavesTheSlotEmpty) {
    EngineRig rig(false);
    // The slot is filled first, so the check below shows that a failed load also drops the
    // previous shot.
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(solidImage(320, 426, Qt::red)), 0));
    EXPECT_FALSE(rig.core.setPreviewImage(QByteArray("broken shot file"), 0));
    EXPECT_FALSE(rig.core.getPreviewImage(0));
}

TEST(MXCoreSlots, RemovingTracesOnlyOccupiedSlots) {
    EngineRig rig(false);
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(solidImage(320, 426, Qt::red)), 3));
    TraceLog log;
    rig.core.removePreviewImage(4);
    EXPECT_TRUE(log.lines->empty());
    rig.core.removePreviewImage(3);
    EXPECT_TRUE(log.contains("\"index[3]'s preview was removed\""));
    EXPECT_FALSE(rig.core.getPreviewImage(3));
}

TEST(MXCoreSlots, SlotNumbersOutsideTheTableAreRefused) {
    EngineRig rig(false);
    const QByteArray shot = encodeJpeg(solidImage(320, 426, Qt::red));
    std::vector<uint8_t> mask(320 * 426, 255);
    // Each entry points to a real mask, which leaves the index as the only bad argument in the
    // loop below.
    const uint8_t* table[MXCore::kSlotCount] = {mask.data(), mask.data(), mask.data(), mask.data(), mask.data(), mask.data()};
    TraceLog log;
    // Takes the values just below and just above the slots 0 to 5, and one far outside.
    for (int index : {-1, 6, 100}) {
        EXPECT_FALSE(rig.core.setPreviewImage(shot, index));
        rig.core.removePreviewImage(index);
        rig.core.setPreviewMask(table, index);
        rig.core.preparePreview(index);
        EXPECT_FALSE(rig.core.getPreviewImage(index));
        EXPECT_FALSE(rig.core.previewMask(index));
    }
    EXPECT_TRUE(log.contains(" Failed Line:"));
    EXPECT_FALSE(rig.core.doProcess(QStringList(QVector<QString>(7, "instance/original/1_o.dat").toList())));
}

TEST(MXCoreSlots, ResetEmptiesEverythingAndRemovingTheBaseDropsItsGrayCopy) {
    EngineRig rig(false);
    const QByteArray shot = encodeJpeg(solidImage(320, 426, Qt::red));
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(rig.core.setPreviewImage(shot, slot));
    rig.core.warpPreviewImage();
    // Without this check the next one could pass on a gray copy that was never made.
    EXPECT_FALSE(rig.core.preview().bg_gray.empty());
    rig.core.removePreviewImage(0);
    EXPECT_TRUE(rig.core.preview().bg_gray.empty());
    std::vector<uint8_t> mask(320 * 426, 255);
    // The remaining entries are null, so slot 1 alone is offered a mask.
    const uint8_t* table[MXCore::kSlotCount] = {nullptr, mask.data()};
    rig.core.setPreviewMask(table, 1);
    // The list is reached by reference, so one entry can be planted without running the filters,
    // and reset() has something to empty.
    rig.core.filterThumbnails().push_back(platform::Image(solidImage(4, 4, Qt::red)));
    TraceLog log;
    rig.core.reset();
    EXPECT_TRUE(log.contains("reset["));
    for (int slot = 0; slot < MXCore::kSlotCount; ++slot) {
        EXPECT_FALSE(rig.core.getPreviewImage(slot));
        EXPECT_FALSE(rig.core.previewMask(slot));
        EXPECT_FALSE(rig.core.homography(slot));
    }
    EXPECT_TRUE(rig.core.filterThumbnails().empty());
    EXPECT_FALSE(rig.core.hasNextImage());
}

}  // namespace
