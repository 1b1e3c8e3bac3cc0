#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <optional>

#include "engine/MXLayerPasses.h"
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

// Where a preview pixel centre lies at the output size: s p + (s - 1) / 2 on each axis.
cv::Matx33d previewToFull(double sx, double sy) { return {sx, 0, (sx - 1) / 2, 0, sy, (sy - 1) / 2, 0, 0, 1}; }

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
        // Output pixel centres through the exact inverse of the homography at the output size.
        const cv::Matx33d toFull = previewToFull(2.0, double(kFH) / kPH);
        const cv::Matx33d inverse = (toFull * cv::Matx33d(*rig.core.homography(1)) * toFull.inv()).inv();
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
                    const cv::Vec3d at = inverse * cv::Vec3d(x, y, 1);
                    if (!autoFit) {
                        expected = pixelOf(shot.get(), kFW, x, y);
                    } else if (MXInverseRun::sampleBilinear(float(at[0] / at[2]), float(at[1] / at[2]), sums, shot.get(), kFW,
                                                            kFH, 3, kFW * 3)) {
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

namespace {

// A picture whose every pixel differs from its neighbours, so that any shift or blur shows.
QImage noiseImage(int width, int height, uint32_t seed) {
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = qRgb(int(state >> 24), int((state >> 16) & 255), int((state >> 8) & 255));
        }
    }
    return image;
}

constexpr int kPreviewW = 320, kPreviewH = 426;

// Composes two shots (base, then the shot) at the output size through the given homography
// (shot -> base at the preview size), the shot's mask painted all over.
std::optional<QByteArray> composeThrough(EngineRig& rig, const QByteArray& base, const QByteArray& shot,
                                         const cv::Matx33d& homography) {
    rig.makeResultFolder();
    rig.core.setHomography(1, cv::Matx33f(homography));
    const std::vector<uint8_t> painted(kPreviewW * kPreviewH, 255);
    const uint8_t* table[MXCore::kSlotCount] = {nullptr, painted.data()};
    rig.core.setPreviewMask(table, 1);
    if (!rig.core.doProcess(rig.writeShots({base, shot}))) return std::nullopt;
    return rig.files.loadData(MXCore::kResultPath);
}

TEST(MXPixelTrueComposition, WholePixelTranslationReproducesTheShotExactly) {
    constexpr int kFW = 2 * kPreviewW, kFH = 2 * kPreviewH;
    const QByteArray base = encodeJpeg(noiseImage(kFW, kFH, 1), 90), shot = encodeJpeg(noiseImage(kFW, kFH, 2), 90);
    for (const QPoint t : {QPoint(3, -2), QPoint(-5, 4), QPoint(0, 7)}) {
        EngineRig rig(false, true, false);
        const auto result = composeThrough(rig, base, shot, cv::Matx33d(1, 0, t.x(), 0, 1, t.y(), 0, 0, 1));
        ASSERT_TRUE(result);
        // Built by hand: the shot moved by twice the preview translation, laid over the base
        // by the engine's mask scaled up the way the composition scales it.
        const auto expected = QSImageConverter::imageUncompress(base, kFW, kFH);
        const auto moved = QSImageConverter::imageUncompress(shot, kFW, kFH);
        const cv::Mat previewMask(kPreviewH, kPreviewW, CV_8UC1, const_cast<uint8_t*>(rig.core.previewMask(1)));
        cv::Mat mask;
        cv::resize(previewMask, mask, cv::Size(kFW, kFH), 0, 0, cv::INTER_LINEAR);
        for (int y = 0; y < kFH; ++y) {
            for (int x = 0; x < kFW; ++x) {
                const int sx = x - 2 * t.x(), sy = y - 2 * t.y();
                const int m = mask.at<uint8_t>(y, x);
                if (m <= 2 || sx < 0 || sy < 0 || sx >= kFW || sy >= kFH) continue;
                uint8_t* out = expected.get() + (size_t(y) * kFW + x) * 3;
                const uint8_t* in = moved.get() + (size_t(sy) * kFW + sx) * 3;
                for (int c = 0; c < 3; ++c) out[c] = uint8_t(MXLayerPasses::blendLower(m, in[c], out[c]));
            }
        }
        EXPECT_EQ(*result, QSImageConverter::imageCompress(expected.get(), kFW, kFH)) << t.x() << ", " << t.y();
    }
}

// Frames of a finely textured room, softened as by a lens, seen through known shakes: composed
// through the true homography, the shot's room must land on the base's room, within the noise
// of the JPEG steps, everywhere away from the two figures and the picture's edge.
TEST(MXPixelTrueComposition, TrueHomographyGivesTheTruthInsideThePaintedArea) {
    constexpr int kFW = 3 * kPreviewW, kFH = 1280;
    const platform::SampleScene scene(QSize(kFW, kFH), MXCore::kSlotCount, 1.0);
    const QImage truth = scene.frame(0).convertToFormat(QImage::Format_RGB888);
    const QByteArray base = encodeJpeg(scene.frame(0));
    const cv::Matx33d toFull = previewToFull(double(kFW) / kPreviewW, double(kFH) / kPreviewH);
    for (int k : {1, 3, 5}) {
        const std::vector<double> h = scene.homographyMatrix(k);
        const cv::Matx33d shotToBase(h.data());
        EngineRig rig(false, true, false);
        const auto result = composeThrough(rig, base, encodeJpeg(scene.frame(k)), toFull.inv() * shotToBase * toFull);
        ASSERT_TRUE(result);
        const QImage composed = platform::JpegCodec::decode(*result).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(composed.size(), truth.size());
        // Away from both figures (the shot's carried into the base) and from the shot's edge.
        QImage figure0 = scene.subjectMask(0), figureK = scene.subjectMask(k);
        cv::Mat away, carried;
        cv::warpPerspective(cv::Mat(kFH, kFW, CV_8UC1, figureK.bits(), figureK.bytesPerLine()), carried, shotToBase,
                            cv::Size(kFW, kFH));
        cv::max(cv::Mat(kFH, kFW, CV_8UC1, figure0.bits(), figure0.bytesPerLine()), carried, away);
        cv::dilate(away, away, cv::Mat(), cv::Point(-1, -1), 4);
        const cv::Matx33d baseToShot = shotToBase.inv();
        double difference = 0;
        long count = 0;
        for (int y = 0; y < kFH; ++y) {
            for (int x = 0; x < kFW; ++x) {
                const cv::Vec3d s = baseToShot * cv::Vec3d(x, y, 1);
                const double sx = s[0] / s[2], sy = s[1] / s[2];
                if (away.at<uint8_t>(y, x) || sx < 8 || sy < 8 || sx > kFW - 9 || sy > kFH - 9) continue;
                const uchar* got = composed.constScanLine(y) + 3 * x;
                const uchar* want = truth.constScanLine(y) + 3 * x;
                for (int c = 0; c < 3; ++c) difference += std::abs(got[c] - want[c]);
                ++count;
            }
        }
        ASSERT_GT(count, kFW * kFH / 2);
        EXPECT_LT(difference / (3.0 * count), 1.0) << "frame " << k;
    }
}

TEST(MXPixelTrueComposition, BilinearSampleMixesTheFourPixelsAroundThePoint) {
    // 2 x 2 picture, red channel 0, 100 / 200, 40.
    const uint8_t pixels[] = {0, 0, 0, 100, 0, 0, 200, 0, 0, 40, 0, 0};
    struct Case {
        float x, y;
        bool hit;
        int red;
    };
    const Case cases[] = {
        {0.f, 0.f, true, 0},      {1.f, 0.f, true, 100},    {0.f, 1.f, true, 200},  {1.f, 1.f, true, 40},
        {0.5f, 0.f, true, 50},    {0.5f, 0.5f, true, 85},   {-0.4f, 0.f, true, 0},  {1.4f, 1.4f, true, 40},
        {-0.6f, 0.f, false, 0},   {0.f, 1.5f, false, 0},    {NAN, 0.f, false, 0},   {INFINITY, 0.f, false, 0},
    };
    for (const Case& c : cases) {
        int out[3] = {-1, -1, -1};
        EXPECT_EQ(MXInverseRun::sampleBilinear(c.x, c.y, out, pixels, 2, 2, 3, 6), c.hit) << c.x << ", " << c.y;
        if (c.hit) {
            EXPECT_EQ(out[0], c.red) << c.x << ", " << c.y;
        }
    }
}

}  // namespace
