/*
 * Follows painted masks from feathering to the layered preview and pins the arithmetic on the way.
 * First the matte and the warp sampler are checked alone, then the blend rules; after that the
 * core makes its own copy of a canvas, optionally blurred or carried into the base picture's
 * geometry, and finally stacks six slots. Slot 0 is the base, and the edited slot divides the
 * others into layers below and above. A preview must be prepared for a slot before its result is
 * read, and again after masks change.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include "engine/MXLayerPasses.h"
#include "engine/MXMatte.h"
#include "engine/MXWarpSampler.h"
#include "platform/SampleScene.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using namespace engine_test;

using Mask = std::vector<uint8_t>;

// ---- Feathering ----------------------------------------------------------------------------

TEST(MXMatteFeathering, FalloffTablesAndRingCountsFollowThePictureSize) {
    struct Case {
        int width, height;
        std::vector<int> start;
        int rings;
    };
    // The small table begins with every second value of the large one (254, 158, 58, 11, 1), so an
    // edge keeps about the same softness relative to a picture of half the width.
    const Case cases[] = {{320, 426, {254, 158, 58, 11, 1, 0}, 2}, {640, 852, {254, 202, 158, 104, 58, 28, 11, 3, 1, 0}, 5}};
    for (const Case& c : cases) {
        const auto table = MXMatte::falloffTable(c.width, c.height);
        for (size_t i = 0; i < c.start.size(); ++i) EXPECT_EQ(table[i], c.start[i]) << c.width << " entry " << i;
        // The end of the table is zero, so the falloff cannot start again further out.
        EXPECT_EQ(table[99], 0);
        EXPECT_EQ(MXMatte::ringCount(c.width, c.height, table), c.rings) << c.width;
    }
}

// A filled square of 254 gains one ring per pass of the table's values, outward.
TEST(MXMatteFeathering, RingsGrowFromThePaintedInteriorOnly) {
    for (int width : {320, 640}) {
        // Gives the two preview heights from the width: 320 * 4 / 3 is 426, and 640 * 4 / 3 is
        // 853, rounded down to the even 852.
        const int height = (width * 4 / 3) & ~1;
        cv::Mat matte(height, width, CV_8UC1, cv::Scalar(0));
        matte(cv::Rect(100, 100, 60, 60)).setTo(254);
        const auto table = MXMatte::falloffTable(width, height);
        const int rings = MXMatte::ringCount(width, height, table);
        MXMatte::growRings(matte, table, rings);
        // Goes one ring past the last, where the value must still be 0, to show that growing stops
        // after the given number of passes.
        for (int ring = 1; ring <= rings + 1; ++ring) {
            const int expected = ring <= rings ? table[ring] : 0;
            // The square covers columns 100 to 159, so ring 1 is column 160 on the right and row
            // 99 above. OpenCV takes the row first.
            EXPECT_EQ(matte.at<uint8_t>(130, 160 + ring - 1), expected) << width << " ring " << ring;
            EXPECT_EQ(matte.at<uint8_t>(100 - ring, 130), expected) << width << " ring " << ring;
        }
        EXPECT_EQ(matte.at<uint8_t>(130, 130), 254);
        // Fully painted at 255 (no 254) seeds nothing.
        cv::Mat full(height, width, CV_8UC1, cv::Scalar(0));
        full(cv::Rect(100, 100, 60, 60)).setTo(255);
        const cv::Mat before = full.clone();
        MXMatte::growRings(full, table, rings);
        // Counts the changed pixels; none may differ, so the seed is the exact value 254 and not
        // just a high one.
        EXPECT_EQ(cv::countNonZero(full != before), 0);
    }
}

TEST(MXMatteFeathering, BoxBlurReplicatesTheBorder) {
    cv::Mat matte(426, 320, CV_8UC1, cv::Scalar(0));
    matte.col(0).setTo(255);
    MXMatte::smoothingMatte(matte);
    // Replicated: three of the five taps at x = 0 see 255 (a mirrored border would give 51).
    EXPECT_EQ(matte.at<uint8_t>(200, 0), 153);
    // At x = 1 the five taps cover columns -1 to 3, two of which see 255: 2 * 255 / 5 = 102. At x
    // = 2 only column 0 does, which gives 51.
    EXPECT_EQ(matte.at<uint8_t>(200, 1), 102);
    EXPECT_EQ(matte.at<uint8_t>(200, 2), 51);
    EXPECT_EQ(matte.at<uint8_t>(0, 0), 153);
}

// ---- Sampler and blend rules ---------------------------------------------------------------

struct TinyShot {
    static constexpr int kWidth = 8, kHeight = 6;
    uint8_t pixels[kWidth * kHeight * 3];
    TinyShot() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = pixels + (y * kWidth + x) * 3;
                // Red tells the column and green the row, so an averaged colour shows which pixels
                // were sampled. At most 70, 100 and 12 are reached, so nothing overflows a byte.
                p[0] = uint8_t(10 * x), p[1] = uint8_t(20 * y), p[2] = uint8_t(x + y);
            }
        }
    }
    int red(int x, int y) const { return pixels[(y * kWidth + x) * 3]; }
    int green(int x, int y) const { return pixels[(y * kWidth + x) * 3 + 1]; }
    // Clears the output first, so that a position without hits reads as zero, and returns the
    // number of taps that hit the shot. The three rows of the homography are passed separately.
    int sample(const float h[9], int x, int y, int out[3]) const {
        out[0] = out[1] = out[2] = 0;
        return sampleWarpedPixel(out, x, y, h, h + 3, h + 6, pixels, kWidth, kHeight, kWidth * 3);
    }
};

TEST(MXWarpSampler, IdentityAveragesFiveTapsAndTranslationIsExact) {
    const TinyShot shot;
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int out[3];
    ASSERT_EQ(shot.sample(identity, 4, 3, out), 5);
    // The taps are (4, 3) twice and its left, upper and upper left neighbours once each. For red
    // that is (2 * 40 + 30 + 40 + 30) / 5 = 36.
    EXPECT_EQ(out[0], (2 * shot.red(4, 3) + shot.red(3, 2) + shot.red(4, 2) + shot.red(3, 3)) / 5);
    EXPECT_EQ(out[1], (2 * shot.green(4, 3) + shot.green(3, 2) + shot.green(4, 2) + shot.green(3, 3)) / 5);
    // Column 0 and row 0 never hit: at (1, 1) only the taps that stay at (1, 1) count.
    ASSERT_EQ(shot.sample(identity, 1, 1, out), 2);
    EXPECT_EQ(out[0], shot.red(1, 1));
    // The shot lies 2 px right and 1 px down of the base: the base's (3, 2) is the shot's (1, 1).
    const float translation[9] = {1, 0, 2, 0, 1, 1, 0, 0, 1};
    // The offset is taken off the base position: (3 - 2, 2 - 1) = (1, 1), where the other three
    // taps fall on row or column 0 and miss.
    ASSERT_EQ(shot.sample(translation, 3, 2, out), 2);
    const float back[9] = {1, 0, -2, 0, 1, -1, 0, 0, 1};
    // With negative offsets the position moves the other way, to (2 + 2, 2 + 1) = (4, 3), so the
    // same five taps as in the identity case are expected.
    ASSERT_EQ(shot.sample(back, 2, 2, out), 5);
    EXPECT_EQ(out[0], (2 * shot.red(4, 3) + shot.red(3, 2) + shot.red(4, 2) + shot.red(3, 3)) / 5);
}

TEST(MXWarpSampler, MissesLeaveZeroTaps) {
    const TinyShot shot;
    const float farAway[9] = {1, 0, -500, 0, 1, 0, 0, 0, 1};
    // The last row is all zero, so the divisor W is 0 at every pixel and there is no position to
    // sample; this must count as a miss.
    const float flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    int out[3];
    EXPECT_EQ(shot.sample(farAway, 3, 3, out), 0);
    EXPECT_EQ(out[0] + out[1] + out[2], 0);
    EXPECT_EQ(shot.sample(flat, 3, 3, out), 0);
}

// The run sampler used by the passes must give exactly the per-pixel sampler's answers.
TEST(MXWarpSampler, RunOfPixelsMatchesThePixelByPixelSampler) {
    constexpr int kWidth = 90, kHeight = 70;
    std::vector<uint8_t> pixels(kWidth * kHeight * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 % 251);
    const float homographies[][9] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},
        {0.99f, 0.02f, 3.3f, -0.015f, 1.01f, -2.7f, 1e-4f, -2e-4f, 1},
        {1, 0, 0, 0, 1, 0, 0.02f, 0, -1},  // W crosses zero at x = 50
        {1, 0, -500, 0, 1, 0, 0, 0, 1},
    };
    for (const auto& h : homographies) {
        MXWarpedRun run;
        for (int y = 0; y < kHeight; y += 3) {
            for (int left = 0; left < kWidth; left += MXWarpedRun::kLength) {
                run.compute(left, y, h);
                // The bound keeps the last run within the row when the width is not a multiple of
                // the run length.
                for (int x = left; x < std::min(kWidth, left + MXWarpedRun::kLength); ++x) {
                    int expected[3] = {0, 0, 0}, got[3] = {0, 0, 0};
                    const int hits = sampleWarpedPixel(expected, x, y, h, h + 3, h + 6, pixels.data(), kWidth, kHeight, kWidth * 3);
                    // The run is indexed from its own left edge, the single sampler by the picture
                    // column. Hits and colours must be equal, not just close, so that either
                    // sampler can replace the other.
                    ASSERT_EQ(run.sample(x - left, got, pixels.data(), kWidth, kHeight, 3, kWidth * 3), hits) << x << "," << y;
                    ASSERT_TRUE(std::equal(expected, expected + 3, got)) << x << "," << y;
                }
            }
        }
    }
}

TEST(MXLayerRules, PinnedValues) {
    struct Case {
        int m, expected;
    };
    // From 3 to 253 the values fit (m * 200 + (256 - m) * 100) >> 8: for 128 that is 38400 >> 8 =
    // 150, for 253 it is 50900 >> 8 = 198. At 254 the same formula would give 199, but the layer
    // already counts as opaque and gives 200.
    for (const Case c : {Case{0, 100}, Case{2, 100}, Case{3, 101}, Case{128, 150}, Case{253, 198}, Case{254, 200},
                         Case{255, 200}}) {
        EXPECT_EQ(MXLayerPasses::blendLower(c.m, 200, 100), c.expected) << c.m;
    }
    // The upper layer weighs the picture below with 255 - a: partly covered white drops a level.
    EXPECT_EQ(MXLayerPasses::blendUpper(100, 255, 255), 254);
    // A coverage of 2 counts as unpainted and leaves the picture below unchanged, where the
    // weights would give (253 * 255) >> 8 = 252.
    EXPECT_EQ(MXLayerPasses::blendUpper(2, 0, 255), 255);
    EXPECT_EQ(MXLayerPasses::blendUpper(254, 7, 255), 7);
    uint8_t colour[3] = {0, 0, 0}, coverage = 0;
    const int a[3] = {200, 100, 0}, b[3] = {100, 50, 250};
    MXLayerPasses::accumulate(128, a, colour, coverage);
    // Two slots at 128 share the colour evenly: (200 + 100) / 2 = 150. The coverage stays at 128
    // and is not added up, so overlapping half strokes remain half transparent.
    MXLayerPasses::accumulate(128, b, colour, coverage);
    EXPECT_EQ(colour[0], 150);
    EXPECT_EQ(colour[1], 75);
    EXPECT_EQ(colour[2], 125);
    EXPECT_EQ(coverage, 128);
    MXLayerPasses::accumulate(254, a, colour, coverage);  // a fully painted later slot wins
    EXPECT_EQ(colour[0], 200);
    EXPECT_EQ(coverage, 254);
}

// ---- Engine mask copies --------------------------------------------------------------------

class MXMaskCopies : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 426;
    EngineRig rig{false, false, false};
    // One canvas serves all slots; the table only lends its address, so a push hands over whatever
    // is painted at that moment.
    Mask canvas = Mask(kW * kH, 0);
    const uint8_t* table[MXCore::kSlotCount] = {};

    void paintBlock(QRect block, uint8_t value) {
        for (int y = block.top(); y <= block.bottom(); ++y) {
            // QRect's bottom() and right() name the last row and column inside the block, hence
            // the inclusive loop and the + 1 for the end of the range.
            std::fill(canvas.begin() + y * kW + block.left(), canvas.begin() + y * kW + block.right() + 1, value);
        }
    }
    uint8_t copyAt(int slot, int x, int y) const { return rig.core.previewMask(slot)[y * kW + x]; }
    void push(int slot) {
        table[slot] = canvas.data();
        rig.core.setPreviewMask(table, slot);
    }
};

TEST_F(MXMaskCopies, WithoutAutoFitAndBlurTheCopyEqualsTheCanvas) {
    paintBlock(QRect(10, 20, 50, 40), 254);
    // Faint single values such as 1 and 3 must come through unchanged, so the plain copy neither
    // cleans up nor applies a threshold.
    canvas[5] = 1;
    canvas[kW * 300 + 7] = 3;
    push(1);
    ASSERT_TRUE(rig.core.previewMask(1));
    EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), rig.core.previewMask(1)));
    // Auto-fit on without a homography copies as well.
    rig.setAutoFit(true);
    push(1);
    EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), rig.core.previewMask(1)));
    // A missing buffer drops the copy.
    table[1] = nullptr;
    rig.core.setPreviewMask(table, 1);
    EXPECT_FALSE(rig.core.previewMask(1));
}

TEST_F(MXMaskCopies, EdgeBlurDropsThinStrokesAndFeathersFilledAreas) {
    rig.setBlur(true);
    paintBlock(QRect(200, 50, 1, 200), 254);   // a one-pixel line
    paintBlock(QRect(50, 300, 1, 1), 254);     // a speck
    paintBlock(QRect(40, 40, 100, 100), 254);  // a filled area
    // The log has to exist before the push to catch the trace line that the push writes.
    TraceLog log;
    push(2);
    EXPECT_TRUE(log.contains("Blur[2]"));
    EXPECT_EQ(copyAt(2, 200, 150), 0);
    EXPECT_EQ(copyAt(2, 50, 300), 0);
    EXPECT_EQ(copyAt(2, 90, 90), 254);
    // Soft edge: falls from the interior through the rings to nothing.
    const int inside = copyAt(2, 139, 90), edge = copyAt(2, 140, 90), outside = copyAt(2, 141, 90);
    EXPECT_GT(inside, edge);
    EXPECT_GT(edge, outside);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(copyAt(2, 150, 90), 0);
}

TEST_F(MXMaskCopies, AutoFitCarriesTheMaskIntoBaseGeometry) {
    // A textured base and a shot whose content lies 5 px right and 3 px down.
    const platform::SampleScene scene(QSize(kW, kH));
    const QImage base = scene.frame(0);
    QImage moved(base.size(), QImage::Format_RGB32);
    moved.fill(Qt::black);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is encoded below.
    QPainter(&moved).drawImage(5, 3, base);
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(base, 95), 0));
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(moved, 95), 1));
    // Needs both pictures in place, as the homography comes from matching the shot against the
    // base.
    rig.core.warpPreviewImage();
    ASSERT_TRUE(rig.core.homography(1));
    rig.setAutoFit(true);
    // Covers columns 105 to 164 and rows 103 to 162 of the shot; taking off the shift of (5, 3)
    // gives 100 to 159 in both directions. The probes keep a small distance from the edges, as the
    // estimated homography need not be exact to the pixel.
    paintBlock(QRect(105, 103, 60, 60), 254);  // painted over the shot's own picture
    push(1);
    // In base geometry the block starts at (100, 100).
    EXPECT_EQ(copyAt(1, 101, 101), 254);
    EXPECT_EQ(copyAt(1, 158, 158), 254);
    EXPECT_EQ(copyAt(1, 98, 130), 0);
    EXPECT_EQ(copyAt(1, 130, 98), 0);
    EXPECT_EQ(copyAt(1, 161, 130), 0);
}

// ---- Layered preview -----------------------------------------------------------------------

class MXLayeredPreview : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 426;
    static inline const QColor kColours[MXCore::kSlotCount] = {QColor(20, 20, 20),   QColor(200, 40, 40),
                                                               QColor(40, 200, 40),  QColor(40, 40, 200),
                                                               QColor(200, 200, 40), QColor(40, 200, 200)};
    EngineRig rig{false, true, false};
    std::array<Mask, MXCore::kSlotCount> masks;
    // Entries stay null until paint sets them, so a slot that was never painted has no mask at all
    // rather than an empty one.
    const uint8_t* table[MXCore::kSlotCount] = {};

    void SetUp() override {
        for (int slot = 0; slot < MXCore::kSlotCount; ++slot) {
            ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(solidImage(kW, kH, kColours[slot])), slot));
            masks[slot].assign(kW * kH, 0);
        }
    }
    // Mask value `m` on column band [x0, x1) of slot `slot`.
    void paint(int slot, int x0, int x1, uint8_t m) {
        for (int y = 0; y < kH; ++y) std::fill(masks[slot].begin() + y * kW + x0, masks[slot].begin() + y * kW + x1, m);
        table[slot] = masks[slot].data();
        rig.core.setPreviewMask(table, slot);
    }
    // Bands run over the full height, so one row in the middle is enough to read them.
    QColor previewAt(const platform::Image& image, int x) const { return image.pixels().pixelColor(x, kH / 2); }
    // Reads the colour the core really holds: JPEG coding can shift the painted colours by a
    // level, and the exact comparisons need the shifted ones.
    QColor slotColour(int slot) const { return pixelOf(rig.core.getPreviewImage(slot), kW, 10, 10); }
};

TEST_F(MXLayeredPreview, WithoutMasksThePreviewIsTheBase) {
    rig.core.preparePreview(2);
    const platform::Image preview = rig.core.getPreviewResult(2);
    ASSERT_EQ(preview.pixels().size(), QSize(kW, kH));
    EXPECT_FALSE(rig.core.hasNextImage());
    const uint8_t* base = rig.core.getPreviewImage(0);
    // Probes a coarse grid instead of every pixel; the steps 37 and 29 spread the probes over the
    // whole picture.
    for (int y = 0; y < kH; y += 37) {
        for (int x = 0; x < kW; x += 29) {
            const QRgb p = preview.pixels().pixel(x, y);
            EXPECT_EQ(QColor(p), pixelOf(base, kW, x, y));
            EXPECT_EQ(qAlpha(p), 255);
        }
    }
}

TEST_F(MXLayeredPreview, LowerEditedAndUpperLayersFollowTheirRules) {
    paint(1, 0, 40, 254);     // below the edited slot
    paint(2, 40, 80, 128);    // the edited slot
    paint(3, 80, 120, 255);   // above
    paint(4, 80, 100, 128);   // above, mixed with slot 3
    paint(5, 120, 160, 2);    // not painted
    rig.core.preparePreview(2);
    EXPECT_TRUE(rig.core.hasNextImage());
    const platform::Image preview = rig.core.getPreviewResult(2);
    const QColor base = slotColour(0);
    EXPECT_EQ(previewAt(preview, 20), slotColour(1));
    const QColor edited = previewAt(preview, 60);
    // The edited slot blends by the same rule as the layers below it, not by the one for the upper
    // layers.
    EXPECT_EQ(edited.red(), MXLayerPasses::blendLower(128, slotColour(2).red(), base.red()));
    EXPECT_EQ(edited.green(), MXLayerPasses::blendLower(128, slotColour(2).green(), base.green()));
    // Slot 3 (255) then slot 4 at 128: mixed in proportion, coverage stays 255.
    const QColor mixed = previewAt(preview, 90);
    // The weights are the mask values themselves: slot 4 gets 128 parts and slot 3 gets 255 parts
    // of 383.
    EXPECT_EQ(mixed.red(), (128 * slotColour(4).red() + 255 * slotColour(3).red()) / (128 + 255));
    EXPECT_EQ(previewAt(preview, 110), slotColour(3));
    EXPECT_EQ(previewAt(preview, 140), base);
}

TEST_F(MXLayeredPreview, TwoHalfPaintedUpperSlotsMixEvenlyOverTheBelow) {
    paint(3, 0, 50, 128);
    paint(4, 0, 50, 128);
    rig.core.preparePreview(1);
    const QColor got = previewAt(rig.core.getPreviewResult(1), 25);
    const QColor base = slotColour(0), a = slotColour(3), b = slotColour(4);
    // The upper slots are first mixed with each other, here half and half, and then laid over the
    // base once, with 128 parts against 255 - 128 = 127.
    EXPECT_EQ(got.red(), (128 * ((a.red() + b.red()) / 2) + 127 * base.red()) >> 8);
    EXPECT_EQ(got.blue(), (128 * ((a.blue() + b.blue()) / 2) + 127 * base.blue()) >> 8);
}

TEST_F(MXLayeredPreview, EditingTheBaseOrTheLastSlot) {
    paint(1, 0, 40, 254);
    paint(5, 40, 80, 254);
    // With the base being edited, slots 1 and 5 both belong to the layers above, so hasNextImage
    // reports true.
    rig.core.preparePreview(0);
    EXPECT_TRUE(rig.core.hasNextImage());
    const platform::Image first = rig.core.getPreviewResult(0);
    EXPECT_EQ(previewAt(first, 20), slotColour(1));
    EXPECT_EQ(previewAt(first, 60), slotColour(5));
    // With the last slot being edited nothing lies above it. The picture has to look the same as
    // before, although both slots now go through the rule for the lower layers.
    rig.core.preparePreview(5);
    EXPECT_FALSE(rig.core.hasNextImage());
    const platform::Image last = rig.core.getPreviewResult(5);
    EXPECT_EQ(previewAt(last, 20), slotColour(1));
    EXPECT_EQ(previewAt(last, 60), slotColour(5));
    // Masks cleared: the layers above are gone at the next preparation.
    rig.core.resetMaskOnly();
    rig.core.preparePreview(0);
    EXPECT_FALSE(rig.core.hasNextImage());
    EXPECT_EQ(previewAt(rig.core.getPreviewResult(0), 20), slotColour(0));
}

TEST(MXLayeredPreviewOrder, NoPreviewBeforeItIsPrepared) {
    EngineRig rig(false);
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(solidImage(320, 426, Qt::red)), 0));
    // Loading a picture is not enough: without a preparation the result is null. The next call
    // asks for index 7, past the last slot, which must give null as well.
    EXPECT_TRUE(rig.core.getPreviewResult(0).isNull());
    EXPECT_TRUE(rig.core.getPreviewResult(7).isNull());
}

}  // namespace
