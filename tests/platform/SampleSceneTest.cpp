/*
 * Checks a generated picture sequence in which the camera shakes a little and a figure changes
 * place from frame to frame. A scene gives three things per frame index: the picture, a mask of
 * the figure, and a homography that maps that frame's points into frame 0. The tests use them
 * together: the mask removes the figure so that background is compared with background, and the
 * homography brings positions from different frames into one coordinate system.
 */
#include <gtest/gtest.h>

#include "platform/SampleScene.h"

#include <cmath>

namespace {

using platform::SampleScene;

// Mean pixel position weighted by mask value, so soft edges count in part. An empty mask has no
// weight to divide by and gives (-1, -1), which the caller's check for x >= 0 catches.
QPointF centroid(const QImage& mask) {
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            sx += row[x] * x;
            sy += row[x] * y;
            total += row[x];
        }
    }
    return total > 0 ? QPointF(sx / total, sy / total) : QPointF(-1, -1);
}

int gray(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(SampleScene, FramesAreRepeatableAndOfTheRequestedSize) {
    const SampleScene first(QSize(160, 213), 3);
    const SampleScene second(QSize(160, 213), 3);
    EXPECT_EQ(first.frameCount(), SampleScene::kMinimumFrameCount);
    for (int k = 0; k < first.frameCount(); ++k) {
        const QImage frame = first.frame(k);
        EXPECT_EQ(frame.size(), QSize(160, 213));
        EXPECT_EQ(frame, second.frame(k)) << k;
        EXPECT_EQ(first.subjectMask(k).size(), QSize(160, 213));
    }
    EXPECT_TRUE(first.frame(-1).isNull());
    EXPECT_TRUE(first.frame(first.frameCount()).isNull());
    EXPECT_TRUE(first.homographyToFirst(0).isIdentity());
}

TEST(SampleScene, ShakeIsSmallButPresent) {
    const SampleScene scene(QSize(640, 852), 8);
    const QPointF corners[] = {{0, 0}, {639, 0}, {0, 851}, {639, 851}};
    for (int k = 1; k < scene.frameCount(); ++k) {
        const QTransform toFirst = scene.homographyToFirst(k);
        // An affine transform keeps parallel lines parallel; a tilted camera needs the perspective
        // terms.
        EXPECT_TRUE(toFirst.isAffine() == false) << "frame " << k << " has no tilt";
        double largest = 0;
        for (const QPointF& corner : corners) {
            largest = std::max(largest, QLineF(corner, toFirst.map(corner)).length());
        }
        EXPECT_GT(largest, 1.0) << k;
        EXPECT_LT(largest, 80.0) << k;  // an eighth of the short side
        // For a pure turn by a, m11 is cos a and m12 is sin a, so atan2 gives the angle back.
        const double degrees = std::atan2(toFirst.m12(), toFirst.m11()) * 180.0 / M_PI;
        EXPECT_LT(std::abs(degrees), 2.0) << k;
    }
}

// The background of frame k, carried through its homography, must land on the same scene
// point in frame 0: this is what an aligner recovers.
TEST(SampleScene, HomographyCarriesBackgroundOntoFrameZero) {
    const SampleScene scene(QSize(320, 426));
    const QImage base = scene.frame(0);
    const QImage baseMask = scene.subjectMask(0);
    for (int k = 1; k < scene.frameCount(); ++k) {
        const QImage frame = scene.frame(k);
        const QImage mask = scene.subjectMask(k);
        const QTransform toFirst = scene.homographyToFirst(k);
        double error = 0;
        int samples = 0;
        // The grid has 53 rows and 38 columns, 2014 points, so the check for more than 1000
        // samples asks that about half survive the masks. The border of about 30 pixels leaves
        // room for the shake, since each mapped point must also index into frame 0.
        for (int y = 30; y < 400; y += 7) {
            for (int x = 30; x < 290; x += 7) {
                const QPointF there = toFirst.map(QPointF(x, y));
                const int bx = static_cast<int>(std::lround(there.x())), by = static_cast<int>(std::lround(there.y()));
                if (mask.constScanLine(y)[x] != 0 || baseMask.constScanLine(by)[bx] != 0) continue;
                error += std::abs(gray(frame, x, y) - gray(base, bx, by));
                ++samples;
            }
        }
        ASSERT_GT(samples, 1000);
        // Rounding to the nearest pixel on a grainy picture leaves a small mean difference.
        EXPECT_LT(error / samples, 14.0) << k;
    }
}

TEST(SampleScene, FigureStandsSomewhereElseInEachFrame) {
    const SampleScene scene(QSize(320, 426));
    std::vector<QPointF> places;
    for (int k = 0; k < scene.frameCount(); ++k) {
        const QImage mask = scene.subjectMask(k);
        const QPointF c = centroid(mask);
        ASSERT_GE(c.x(), 0) << "frame " << k << " has no figure";
        // Places are compared in frame 0 coordinates; otherwise the shake would count as movement
        // of the figure.
        const QPointF inFirst = scene.homographyToFirst(k).map(c);
        for (const QPointF& other : places) EXPECT_GT(QLineF(inFirst, other).length(), 20.0) << k;
        places.push_back(inFirst);
        // The mask covers the figure's colours: the shirt's red shows only inside the mask.
        const QImage frame = scene.frame(k);
        const QPoint shirt = c.toPoint();
        EXPECT_EQ(mask.constScanLine(shirt.y())[shirt.x()], 255);
        // The modulo lets the last frame be compared with frame 0.
        EXPECT_NE(frame.pixel(shirt), scene.frame((k + 1) % scene.frameCount()).pixel(shirt));
    }
}

}  // namespace
