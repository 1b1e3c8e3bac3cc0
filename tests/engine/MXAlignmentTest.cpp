/*
 * Checks that shots loaded into the engine's preview slots are aligned to the shot in slot 0. Most
 * tests encode generated frames as JPEG, load them, run the warp, then read one homography per
 * later slot and measure how far it puts the picture corners from a known truth. The homographies
 * run from a shot to the base, so a shot's own movement comes back with its signs reversed. Two
 * tests call the aligner's steps directly on hand-made point pairs to pin the exact limits.
 * Loading must come before warping, because the warp works on whatever the slots hold and also
 * closes gaps between them.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

#include "engine/MXAligner.h"
#include "engine/QSImageConverter.h"
#include "platform/SampleScene.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using namespace engine_test;

constexpr int kW = 640, kH = 852;

// Applies the homography to a column vector (x, y, 1) and divides by the third component; without
// that division, any matrix with a perspective part would give wrong points.
QPointF mapped(const cv::Matx33f& h, QPointF p) {
    const float w = h(2, 0) * p.x() + h(2, 1) * p.y() + h(2, 2);
    return QPointF((h(0, 0) * p.x() + h(0, 1) * p.y() + h(0, 2)) / w, (h(1, 0) * p.x() + h(1, 1) * p.y() + h(1, 2)) / w);
}

// Compares where points land instead of comparing matrix entries, since Qt stores the transposed
// layout and a homography's scale is arbitrary. Four corners fix a homography, and the result is
// the largest distance in preview pixels.
double worstCornerError(const cv::Matx33f& found, const QTransform& truth) {
    double worst = 0;
    for (QPointF corner : {QPointF(0, 0), QPointF(kW - 1, 0), QPointF(0, kH - 1), QPointF(kW - 1, kH - 1)}) {
        worst = std::max(worst, QLineF(mapped(found, corner), truth.map(corner)).length());
    }
    return worst;
}

// The frame moved by (dx, dy): content at x in the frame is at x + dx in the shifted copy.
QImage shifted(const QImage& frame, int dx, int dy) {
    QImage out(frame.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the strip that the moved frame leaves uncovered must
    // be filled first.
    out.fill(Qt::black);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is returned.
    QPainter(&out).drawImage(dx, dy, frame);
    return out;
}

// gtest builds a new fixture for each test, so no previews, masks or homographies carry over from
// one test to the next.
class MXAlignment : public ::testing::Test {
protected:
    EngineRig rig;
    platform::SampleScene scene{QSize(kW, kH)};
};

TEST_F(MXAlignment, IdenticalShotsGiveTheIdentity) {
    const QByteArray base = encodeJpeg(scene.frame(0), 95);
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(rig.core.setPreviewImage(base, slot));
    // Opened after the previews are loaded, because the order check below expects the warp's start
    // line at index 0.
    TraceLog log;
    rig.core.warpPreviewImage();
    EXPECT_GE(rig.core.preview().num_corner, 100);
    for (int slot = 1; slot < 3; ++slot) {
        const auto h = rig.core.homography(slot);
        ASSERT_TRUE(h) << slot;
        EXPECT_LT(worstCornerError(*h, QTransform()), 0.1) << slot;
    }
    // Slot 0 is the base the others are mapped onto, so it gets no homography of its own.
    EXPECT_FALSE(rig.core.homography(0));
    const int start = log.indexOf("IMAGE WARP START");
    const int corners = log.indexOf("findFeaturePoints : start with max corners = 600");
    const int found = log.indexOf("findFeaturePoints : end corners = ");
    const int first = log.indexOf("WARP IMAGE [1]"), second = log.indexOf("WARP IMAGE [2]");
    const int end = log.indexOf("IMAGE WARP END");
    EXPECT_TRUE(start == 0 && start < corners && corners < found && found < first && first < second && second < end);
    // Searching with rfind from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(log.lines->at(corners).rfind("findFeaturePoints[", 0), 0u);
}

TEST_F(MXAlignment, RecoversTheShakeOfGeneratedFrames) {
    for (int k = 0; k < MXCore::kSlotCount; ++k) ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(scene.frame(k), 95), k));
    rig.core.warpPreviewImage();
    for (int k = 1; k < MXCore::kSlotCount; ++k) {
        const auto h = rig.core.homography(k);
        ASSERT_TRUE(h) << k;
        EXPECT_LT(worstCornerError(*h, scene.homographyToFirst(k)), 0.5) << "frame " << k;
    }
}

// Full-size shots of fine texture, decoded to the preview as the shot picker does: the corners
// that the true homography (carried into preview pixels by the decode's own geometry) gives must
// be met at least as closely as with the bilinear previews this engine used to make.
TEST(MXAlignmentOfFullSizeShots, CornerErrorDoesNotGrowAgainstTheBilinearPreviews) {
    struct Case {
        QSize shot;
        double bilinearMean, bilinearWorst;  // measured with the bilinear preview decode
    };
    const Case cases[] = {{{1512, 2016}, 0.066, 0.171}, {{2448, 3264}, 0.074, 0.205}};
    for (const Case& c : cases) {
        const platform::SampleScene scene(c.shot);
        EngineRig rig;
        for (int k = 0; k < MXCore::kSlotCount; ++k) ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(scene.frame(k), 95), k));
        rig.core.warpPreviewImage();
        // A preview pixel centre p shows the shot at (p + 0.5 - rect origin) * k - 0.5.
        const QRect rect = QSImageConverter::fillRect(c.shot, QSize(kW, kH));
        const double kx = double(c.shot.width()) / rect.width(), ky = double(c.shot.height()) / rect.height();
        // The half-pixel terms convert between pixel centres and pixel edges. With a scale of 2
        // and the rectangle at 0, preview pixel 0 maps to (0 + 0.5) * 2 - 0.5 = 0.5, midway
        // between shot pixels 0 and 1.
        const QTransform previewToShot(kx, 0, 0, ky, (0.5 - rect.x()) * kx - 0.5, (0.5 - rect.y()) * ky - 0.5);
        double sum = 0, worst = 0;
        for (int k = 1; k < MXCore::kSlotCount; ++k) {
            const auto h = rig.core.homography(k);
            ASSERT_TRUE(h) << k;
            // QTransform products apply from left to right: preview to shot pixels, shot k onto
            // the first shot, then back to preview pixels.
            const QTransform truth = previewToShot * scene.homographyToFirst(k) * previewToShot.inverted();
            for (QPointF corner : {QPointF(0, 0), QPointF(kW - 1, 0), QPointF(0, kH - 1), QPointF(kW - 1, kH - 1)}) {
                const double error = QLineF(mapped(*h, corner), truth.map(corner)).length();
                sum += error;
                worst = std::max(worst, error);
            }
        }
        // The 20 is five aligned shots times four corners, so it has to change if kSlotCount does.
        EXPECT_LE(sum / 20, c.bilinearMean) << c.shot.width();
        EXPECT_LE(worst, c.bilinearWorst) << c.shot.width();
    }
}

TEST_F(MXAlignment, FeaturelessBaseAlignsNothing) {
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(solidImage(kW, kH, QColor(90, 120, 150))), 0));
    // Slots 1 and 2 hold textured frames, so the missing homographies can only come from the flat
    // base.
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(scene.frame(1), 95), 1));
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(scene.frame(2), 95), 2));
    rig.core.warpPreviewImage();
    EXPECT_LT(rig.core.preview().num_corner, 100);
    EXPECT_FALSE(rig.core.homography(1));
    EXPECT_FALSE(rig.core.homography(2));
}

TEST_F(MXAlignment, ShotMovedFurtherThanAnEighthOfTheShortSideStaysUnaligned) {
    const QImage base = scene.frame(0);
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(base, 95), 0));
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(shifted(base, 6, -4), 95), 1));
    // A move of (120, 20) is about 122 px long, beyond the limit of 640 / 8 = 80 px; the (6, -4)
    // move of slot 1 is about 7 px.
    ASSERT_TRUE(rig.core.setPreviewImage(encodeJpeg(shifted(base, 120, 20), 95), 2));
    rig.core.warpPreviewImage();
    const auto small = rig.core.homography(1);
    ASSERT_TRUE(small);
    // The homography maps the shot back onto the base: a move of (6, -4) comes back as (-6, 4).
    EXPECT_NEAR((*small)(0, 2), -6.0, 0.3);
    EXPECT_NEAR((*small)(1, 2), 4.0, 0.3);
    EXPECT_FALSE(rig.core.homography(2));
}

// Correspondences under a known translation, `count` of them, spread over the picture.
MXAligner::Tracks translatedTracks(int count) {
    MXAligner::Tracks tracks;
    for (int i = 0; i < count; ++i) {
        // Ten points per row, 60 px apart, with rows 70 px apart. The remainders add up to 12 and
        // 10 px, which breaks the regular grid without letting points coincide. For i = 23 this
        // gives x = 20 + 180 + 5 = 205 and y = 30 + 140 + 5 = 175.
        const cv::Point2f base(20.f + (i % 10) * 60.f + (i * 7 % 13), 30.f + (i / 10) * 70.f + (i * 5 % 11));
        tracks.base.push_back(base);
        tracks.tracked.push_back(base + cv::Point2f(3.f, -2.f));
    }
    return tracks;
}

TEST(MXAlignerSteps, OneHundredTracksAreEnoughAndNinetyNineAreNot) {
    const auto enough = MXAligner::fitHomography(translatedTracks(100));
    ASSERT_TRUE(enough);
    EXPECT_NEAR((*enough)(0, 2), -3.0, 1e-3);
    EXPECT_NEAR((*enough)(1, 2), 2.0, 1e-3);
    EXPECT_FALSE(MXAligner::fitHomography(translatedTracks(99)));
}

TEST(MXAlignerSteps, TrackLimitAcceptsExactlyTheLimitAndDropsLostCorners) {
    EXPECT_EQ(MXAligner::trackLimit(320, 426), 1600.f);
    // The limit is a squared distance, an eighth of the short side multiplied by itself: 640 / 8 =
    // 80 and 80 * 80 = 6400.
    EXPECT_EQ(MXAligner::trackLimit(640, 852), 6400.f);
    const std::vector<cv::Point2f> corners = {{100, 100}, {100, 100}, {100, 100}, {100, 100}};
    // In order: 80 px away, just on the limit; 80.01 px, whose square of about 6401.6 is over it;
    // 48 px, near enough but already marked lost in the status; and about 1.4 px.
    const std::vector<cv::Point2f> tracked = {{180, 100}, {180.01f, 100}, {100, 148}, {101, 101}};
    std::vector<uint8_t> status = {1, 1, 0, 1};
    const auto tracks = MXAligner::acceptTracks(corners, tracked, status, 6400.f);
    ASSERT_EQ(tracks.tracked.size(), 2u);
    EXPECT_EQ(tracks.tracked[0], cv::Point2f(180, 100));  // exactly 80 px: accepted
    EXPECT_EQ(tracks.tracked[1], cv::Point2f(101, 101));
    // The status is also an output: the second entry went in as 1 and is cleared because its track
    // was too long.
    EXPECT_EQ(status, (std::vector<uint8_t>{1, 0, 0, 1}));
}

TEST_F(MXAlignment, CompactionMovesShotsWithTheirMasksAndHomographies) {
    const QByteArray frames[] = {encodeJpeg(scene.frame(0), 95), encodeJpeg(scene.frame(1), 95),
                                 encodeJpeg(scene.frame(3), 95)};
    // Picker positions 0, 1 and 3 filled, 2 empty.
    ASSERT_TRUE(rig.core.setPreviewImage(frames[0], 0));
    ASSERT_TRUE(rig.core.setPreviewImage(frames[1], 1));
    ASSERT_TRUE(rig.core.setPreviewImage(frames[2], 3));
    // Copied out now, since the warp is expected to move this shot to slot 2 and empty slot 3.
    const std::vector<uint8_t> third(rig.core.getPreviewImage(3), rig.core.getPreviewImage(3) + kW * kH * 3);
    rig.core.warpPreviewImage();
    ASSERT_TRUE(rig.core.getPreviewImage(2));
    EXPECT_FALSE(rig.core.getPreviewImage(3));
    EXPECT_TRUE(std::equal(third.begin(), third.end(), rig.core.getPreviewImage(2)));
    const auto thirdHomography = rig.core.homography(2);
    ASSERT_TRUE(thirdHomography);
    EXPECT_LT(worstCornerError(*thirdHomography, scene.homographyToFirst(3)), 0.5);

    // A mask on the last shot, then the middle shot is dropped and the set realigned.
    std::vector<uint8_t> mask(kW * kH, 0);
    std::fill(mask.begin(), mask.begin() + kW * 100, 254);
    const uint8_t* masks[MXCore::kSlotCount] = {nullptr, nullptr, mask.data(), nullptr, nullptr, nullptr};
    rig.core.setPreviewMask(masks, 2);
    // Taken from the engine's stored mask, so the later comparison checks only that the mask moved
    // unchanged, not how it was stored.
    const std::vector<uint8_t> engineMask(rig.core.previewMask(2), rig.core.previewMask(2) + kW * kH);
    rig.core.removePreviewImage(1);
    rig.core.warpPreviewImage();
    EXPECT_TRUE(std::equal(third.begin(), third.end(), rig.core.getPreviewImage(1)));
    ASSERT_TRUE(rig.core.previewMask(1));
    EXPECT_TRUE(std::equal(engineMask.begin(), engineMask.end(), rig.core.previewMask(1)));
    // The slot the shot moved out of must keep neither its old mask nor its old homography.
    EXPECT_FALSE(rig.core.previewMask(2));
    EXPECT_FALSE(rig.core.homography(2));
    ASSERT_TRUE(rig.core.homography(1));
    // The truth is still that of generated frame 3, whichever slot the shot now sits in.
    EXPECT_LT(worstCornerError(*rig.core.homography(1), scene.homographyToFirst(3)), 0.5);
}

TEST_F(MXAlignment, AligningWithoutAnyShotDoesNothing) {
    TraceLog log;
    rig.core.warpPreviewImage();
    EXPECT_FALSE(log.contains("IMAGE WARP END"));
    EXPECT_FALSE(rig.core.homography(1));
}

}  // namespace
