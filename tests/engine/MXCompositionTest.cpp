#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "engine/MXWarpSampler.h"
#include "engine/QSImageConverter.h"
#include "platform/JpegCodec.h"
#include "platform/SampleScene.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using namespace engine_test;

class MXComposition : public ::testing::Test {
protected:
    static constexpr int kPW = 320, kPH = 426;
    EngineRig rig{false, false, false};

    void SetUp() override { rig.makeResultFolder(); }

    QImage result() const {
        const auto bytes = rig.files.loadData(MXCore::kResultPath);
        return bytes ? platform::JpegCodec::decode(*bytes) : QImage();
    }
    bool resultExists() const { return QFile::exists(rig.files.absolutePath(MXCore::kResultPath)); }
    void pushMask(int slot, const std::vector<uint8_t>& mask) {
        const uint8_t* table[MXCore::kSlotCount] = {};
        table[slot] = mask.data();
        rig.core.setPreviewMask(table, slot);
    }
    // Mask value `m` on the columns [x0, x1) of a preview-sized mask.
    static void band(std::vector<uint8_t>& mask, int x0, int x1, uint8_t m) {
        for (int y = 0; y < kPH; ++y) std::fill(mask.begin() + y * kPW + x0, mask.begin() + y * kPW + x1, m);
    }
};

TEST_F(MXComposition, OutputIsAsWideAsTheShortSideOfTheSmallestShot) {
    struct Case {
        QSize first, second, expected;
    };
    const Case cases[] = {
        {{2448, 3264}, {1936, 2592}, {1936, 2580}},  // 4 x 1936 / 3 = 2581, made even
        {{3264, 2448}, {1936, 2592}, {1936, 2580}},  // stored landscape: the short side counts
        {{200, 600}, {300, 400}, {200, 266}},        // equal areas: the earlier shot wins
        {{300, 400}, {200, 600}, {300, 400}},
    };
    for (const Case& c : cases) {
        const QStringList paths = rig.writeShots({encodeJpeg(solidImage(c.first.width(), c.first.height(), Qt::red), 80),
                                                  encodeJpeg(solidImage(c.second.width(), c.second.height(), Qt::blue), 80)});
        ASSERT_TRUE(rig.core.doProcess(paths));
        EXPECT_EQ(QSize(rig.core.imageWidth(), rig.core.imageHeight()), c.expected);
        const QImage picture = result();
        EXPECT_EQ(picture.size(), c.expected);
        EXPECT_FALSE(picture.hasAlphaChannel());
    }
}

TEST_F(MXComposition, MaskValuesAndSlotOrderDecideEachPixel) {
    const QStringList paths = rig.writeShots({encodeJpeg(solidImage(kPW, kPH, Qt::red)),
                                              encodeJpeg(solidImage(kPW, kPH, Qt::green)),
                                              encodeJpeg(solidImage(kPW, kPH, Qt::blue))});
    std::vector<uint8_t> first(kPW * kPH, 0), second(kPW * kPH, 0);
    band(first, 0, 100, 2);
    band(first, 100, 200, 254);
    band(first, 200, 320, 255);
    band(second, 150, 250, 255);
    pushMask(1, first);
    pushMask(2, second);
    TraceLog log;
    ASSERT_TRUE(rig.core.doProcess(paths));
    const QImage picture = result();
    ASSERT_EQ(picture.size(), QSize(kPW, kPH));
    const std::pair<int, QColor> expected[] = {{50, Qt::red}, {120, Qt::green}, {170, Qt::blue}, {230, Qt::blue},
                                               {280, Qt::green}};
    for (const auto& [x, colour] : expected) {
        EXPECT_TRUE(near(picture.pixelColor(x, 200), colour, 6)) << x << ": " << picture.pixelColor(x, 200).name().toStdString();
    }
    const char* order[] = {"Decompress Image Base", "Decompress Done (320, 426)", "Decompress Image [1]",
                           "Decompress Done [1]", "Synthesize Image [1]", "Resize Mask Done [1]",
                           "Synthesize Done [1]", "Decompress Image [2]", "Synthesize Done [2]",
                           "Compress Result", "Compress Done", "Saving Result", "Saving Done"};
    int previous = -1;
    for (const char* line : order) {
        const int index = log.indexOf(line);
        EXPECT_GT(index, previous) << line;
        previous = index;
    }
}

TEST_F(MXComposition, ShotWithoutMaskIsSkippedAndNotDecoded) {
    const QByteArray unmasked = encodeJpeg(solidImage(kPW, kPH, Qt::green));
    // Its header reads, but its picture data is gone: decoding it would fail.
    const QStringList paths = rig.writeShots({encodeJpeg(solidImage(kPW, kPH, Qt::red)), unmasked.left(700),
                                              encodeJpeg(solidImage(kPW, kPH, Qt::blue))});
    std::vector<uint8_t> mask(kPW * kPH, 0);
    band(mask, 0, 160, 255);
    pushMask(2, mask);
    TraceLog log;
    ASSERT_TRUE(rig.core.doProcess(paths));
    EXPECT_TRUE(log.contains("Skip image [1]"));
    EXPECT_FALSE(log.contains("Decompress Image [1]"));
    const QImage picture = result();
    EXPECT_TRUE(near(picture.pixelColor(80, 200), Qt::blue, 6));
    EXPECT_TRUE(near(picture.pixelColor(240, 200), Qt::red, 6));
}

TEST_F(MXComposition, UnreadableShotsAndFailedWritesAreReported) {
    const QByteArray good = encodeJpeg(solidImage(kPW, kPH, Qt::red));
    std::vector<uint8_t> mask(kPW * kPH, 255);
    pushMask(1, mask);
    QStringList paths = rig.writeShots({good, QByteArray("not a picture")});
    EXPECT_FALSE(rig.core.doProcess(paths));
    EXPECT_FALSE(resultExists());
    paths = rig.writeShots({good});
    paths << "instance/original/missing_o.dat";
    EXPECT_FALSE(rig.core.doProcess(paths));
    EXPECT_FALSE(resultExists());
    // A masked shot whose picture data is damaged.
    paths = rig.writeShots({good, good.left(good.size() / 2)});
    EXPECT_FALSE(rig.core.doProcess(paths));
    EXPECT_FALSE(resultExists());
    EXPECT_FALSE(rig.core.doProcess({}));
    // No result folder to write into.
    paths = rig.writeShots({good, good});
    ASSERT_TRUE(rig.files.removePath("instance/result"));
    TraceLog log;
    EXPECT_FALSE(rig.core.doProcess(paths));
    EXPECT_FALSE(log.contains("Saving Done"));
    EXPECT_FALSE(resultExists());
}

// The final render reads whatever result file it finds: after a failed composition there must
// be none, not the previous picture's.
TEST_F(MXComposition, AFailedCompositionLeavesNoEarlierResultBehind) {
    const QByteArray red = encodeJpeg(solidImage(kPW, kPH, Qt::red));
    std::vector<uint8_t> mask(kPW * kPH, 255);
    pushMask(1, mask);
    const std::vector<QByteArray> failing[] = {
        {red, QByteArray("not a picture")},  // fails before anything is decoded
        {red, red.left(red.size() / 2)},     // fails while laying shot 1 over the base
    };
    for (const std::vector<QByteArray>& shots : failing) {
        ASSERT_TRUE(rig.core.doProcess(rig.writeShots({red, red})));
        ASSERT_TRUE(resultExists());
        EXPECT_FALSE(rig.core.doProcess(rig.writeShots(shots)));
        EXPECT_FALSE(resultExists());
        EXPECT_EQ(QDir(rig.files.absolutePath("instance/result")).entryList(QDir::Files | QDir::Hidden), QStringList())
            << "no partial result either";
    }
}

// Stored pixels that show `upright` under EXIF orientation `orientation`.
QByteArray storedAs(const QImage& upright, int orientation) {
    static const int kInverse[9] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    const QImage stored = platform::Image::applyOrientation(upright, platform::Image::fromExif(kInverse[orientation]));
    return orientation == 1 ? encodeJpeg(stored, 98) : withOrientation(encodeJpeg(stored, 98), orientation);
}

// Shots at twice the preview size, aligned at the preview size: the composition must scale the
// mask and the homography and match a reference built pixel by pixel from the rules. Shots stored
// turned are read in place by the composition, and must give the same.
class MXCompositionReference : public MXComposition, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kFW = 2 * kPW, kFH = 852;
    const platform::SampleScene scene{QSize(kFW, kFH)};
    QStringList paths;
    std::vector<uint8_t> mask = std::vector<uint8_t>(kPW * kPH, 0);
    QRect block{30, 30, 90, 120};  // preview pixels, clear of the figures

    void SetUp() override {
        MXComposition::SetUp();
        const QByteArray base = storedAs(scene.frame(0), GetParam()), shot = storedAs(scene.frame(2), GetParam());
        paths = rig.writeShots({base, shot});
        ASSERT_TRUE(rig.core.setPreviewImage(base, 0));
        ASSERT_TRUE(rig.core.setPreviewImage(shot, 1));
        rig.core.warpPreviewImage();
        ASSERT_TRUE(rig.core.homography(1));
        for (int y = block.top(); y <= block.bottom(); ++y) {
            std::fill(mask.begin() + y * kPW + block.left(), mask.begin() + y * kPW + block.right() + 1, 255);
        }
    }

    struct Comparison {
        double meanToReference = 0;
        int worstToReference = 0;
        double meanToBase = 0;
    };
    // Compares the result with the rules, away from the block's blended edge.
    Comparison compare(bool autoFit) {
        rig.setAutoFit(autoFit);
        pushMask(1, mask);
        EXPECT_TRUE(rig.core.doProcess(paths));
        const QImage picture = result();
        EXPECT_EQ(picture.size(), QSize(kFW, kFH));
        const auto base = QSImageConverter::imageUncompress(rig.files.loadData(paths[0]).value(), kFW, kFH);
        const auto shot = QSImageConverter::imageUncompress(rig.files.loadData(paths[1]).value(), kFW, kFH);
        const cv::Matx33f h = *rig.core.homography(1);
        const float sx = 2.f, sy = float(kFH) / float(kPH);
        const float rows[9] = {h(0, 0), h(0, 1), sx * h(0, 2), h(1, 0), h(1, 1), sy * h(1, 2), h(2, 0) / sx, h(2, 1) / sy, h(2, 2)};
        Comparison out;
        int count = 0;
        const uint8_t* copy = rig.core.previewMask(1);
        // 255 or 0 all around the preview pixel: clear of the resized mask's blended edge.
        auto uniform = [&](int x, int y, uint8_t value) {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int px = std::clamp(x / 2 + dx, 0, kPW - 1), py = std::clamp(y * kPH / kFH + dy, 0, kPH - 1);
                    if (copy[py * kPW + px] != value) return false;
                }
            }
            return true;
        };
        for (int y = 0; y < kFH; y += 3) {
            for (int x = 0; x < kFW; x += 3) {
                const bool in = uniform(x, y, 255);
                if (!in && !uniform(x, y, 0)) continue;
                QColor expected = pixelOf(base.get(), kFW, x, y);
                if (in) {
                    int sums[3] = {0, 0, 0};
                    if (!autoFit) {
                        expected = pixelOf(shot.get(), kFW, x, y);
                    } else if (sampleWarpedPixel(sums, x, y, rows, rows + 3, rows + 6, shot.get(), kFW, kFH, kFW * 3) > 0) {
                        expected = QColor(sums[0], sums[1], sums[2]);
                    }
                    const QColor b = pixelOf(base.get(), kFW, x, y), got = picture.pixelColor(x, y);
                    out.meanToBase += std::abs(got.red() - b.red()) + std::abs(got.green() - b.green());
                    ++count;
                }
                const QColor got = picture.pixelColor(x, y);
                const int error = std::max({std::abs(got.red() - expected.red()), std::abs(got.green() - expected.green()),
                                            std::abs(got.blue() - expected.blue())});
                out.worstToReference = std::max(out.worstToReference, error);
                out.meanToReference += error;
            }
        }
        out.meanToReference /= (kFW / 3) * (kFH / 3);
        EXPECT_GT(count, 1000);
        out.meanToBase /= 2.0 * count;
        return out;
    }
};

TEST_P(MXCompositionReference, AutoFitOnWarpsTheShotIntoTheBase) {
    const Comparison on = compare(true);
    EXPECT_LT(on.meanToReference, 1.5);
    EXPECT_LE(on.worstToReference, 12);
    const Comparison off = compare(false);
    EXPECT_LT(off.meanToReference, 1.5);
    EXPECT_LE(off.worstToReference, 12);
    // Warped, the shot's background lands on the base's; taken in place it is shaken off.
    EXPECT_LT(on.meanToBase * 2, off.meanToBase);
}

INSTANTIATE_TEST_SUITE_P(StoredOrientations, MXCompositionReference, ::testing::Values(1, 3, 5, 6, 8));

}  // namespace
