/*
 * Checks that the core turns one square sample into a list of filter previews in menu order, and
 * that clearing or resetting the core empties that list. A helper sends a synthetic thumbnail
 * through JPEG encoding and the rig's file store, then crops it to the sample. Both tests build
 * the list from this sample and read it back through the core.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "FilterFixture.h"
#include "engine/filter/MXFilter.h"

using namespace engine_test;
using engine::MXFilter;

namespace {

// The sample as the mask editor cuts it: the 128 x 128 square at (0, 16) of shot id 1's thumbnail.
platform::Image sampleFromShotOne(EngineRig& rig) {
    QImage thumb(128, 170, QImage::Format_RGB32);
    // Red and blue change with x and green with y, so a crop taken from the wrong place would show
    // other colours.
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x) thumb.setPixel(x, y, qRgb(x * 2, y, 255 - x));
    rig.files.makeDir("instance/thumb");
    EXPECT_TRUE(rig.files.saveData(encodeJpeg(thumb), QString("%1/%2/1_t.dat").arg("instance", "thumb")));
    const platform::Image loaded = rig.files.loadJpgImage("1_t.dat", "instance/thumb");
    return platform::Image(loaded.uprightPixels().copy(0, 16, 128, 128));
}

TEST(MXCoreFilterThumbnails, OnePerMenuEntryInMenuOrder) {
    EngineRig rig;
    const platform::Image sample = sampleFromShotOne(rig);
    ASSERT_EQ(sample.pixels().size(), QSize(128, 128));
    rig.core.makeFilterThumbnails(sample);
    const auto& thumbnails = rig.core.filterThumbnails();
    ASSERT_EQ(thumbnails.size(), 38u);
    // Compares addresses, not pixels: the first entry must share the sample's buffer instead of
    // holding a filtered copy.
    EXPECT_EQ(thumbnails[0].pixels().constBits(), sample.pixels().constBits()) << "the first entry is unfiltered";
    const auto& menu = MXFilter::filterMenuTable();
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        EXPECT_EQ(thumbnails[i].pixels().size(), QSize(128, 128)) << i;
        // Type 26 has had its size checked by now; only the byte comparison, which needs
        // repeatable output, is left out.
        if (menu[i] == 26) continue;  // grain differs on every call
        EXPECT_EQ(filter_fixture::bgra(thumbnails[i]), filter_fixture::bgra(MXFilter::applyFilterUIImage(sample, menu[i], true)))
            << "menu position " << i << " type " << menu[i];
    }
    // A second pass replaces the list rather than adding to it.
    rig.core.makeFilterThumbnails(sample);
    EXPECT_EQ(rig.core.filterThumbnails().size(), 38u);
}

TEST(MXCoreFilterThumbnails, EmptiedByClearAndByTheResets) {
    EngineRig rig;
    const platform::Image sample = sampleFromShotOne(rig);
    rig.core.makeFilterThumbnails(sample);
    rig.core.clearFilterThumbnails();
    EXPECT_TRUE(rig.core.filterThumbnails().empty());
    rig.core.makeFilterThumbnails(sample);
    rig.core.resetMaskOnly();
    EXPECT_TRUE(rig.core.filterThumbnails().empty());
    rig.core.makeFilterThumbnails(sample);
    rig.core.reset();
    EXPECT_TRUE(rig.core.filterThumbnails().empty());
}

}  // namespace
