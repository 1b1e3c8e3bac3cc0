/*
 * Checks how a picture stored in any of the eight EXIF orientations is turned upright, and how its
 * size in points follows from pixels and scale. The parameterised test compares each upright pixel
 * with the stored one named by the case's own mapping, so the expectation does not come from the
 * code under test. Smaller tests cover unknown orientations, null images and a scale of zero.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <ostream>

#include "platform/Image.h"

namespace {

using platform::Image;
using platform::ImageOrientation;

// Every pixel different, so that any wrong move shows.
QImage numbered(int width, int height) {
    // Red carries the column and green the row, so a pixel tells where it came from: (3, 2) has
    // red 120 and green 80. qRgb keeps eight bits, so colours repeat from index 32 on, where 32 *
    // 40 = 1280 is a multiple of 256.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 40, y * 40, 7));
    }
    return image;
}

struct OrientationCase {
    int exif;
    ImageOrientation orientation;
    bool turnsSides;
    // Where the upright picture's pixel (x, y) comes from in the stored one (w, h: stored size).
    std::function<QPoint(int x, int y, int w, int h)> source;
};

// GoogleTest finds this by the argument's namespace and uses it to name the case in its messages.
void PrintTo(const OrientationCase& c, std::ostream* out) { *out << "exif " << c.exif; }

class OrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, UprightPixelsFollowTheExifMeaning) {
    const OrientationCase& c = GetParam();
    EXPECT_EQ(Image::fromExif(c.exif), c.orientation);
    // The sides differ so that a quarter turn shows in the size: 4 x 3 becomes 3 x 4, which at
    // scale 2 is 1.5 x 2 points.
    const int w = 4, h = 3;
    const QImage stored = numbered(w, h);
    const Image image(stored, 2.0, c.orientation);
    const QImage upright = image.uprightPixels();
    ASSERT_EQ(upright.size(), c.turnsSides ? QSize(h, w) : QSize(w, h));
    EXPECT_EQ(image.size(), QSizeF(upright.width() / 2.0, upright.height() / 2.0)) << "points, after the turn";
    for (int y = 0; y < upright.height(); ++y) {
        for (int x = 0; x < upright.width(); ++x) {
            const QPoint from = c.source(x, y, w, h);
            ASSERT_EQ(upright.pixel(x, y), stored.pixel(from)) << "upright " << x << "," << y;
        }
    }
}

// For value 6 with the stored size 4 x 3, the upright corner (0, 0) comes from (0, 2), the stored
// bottom left, and the upright top right (2, 0) comes from the stored (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Exif, OrientationTest,
    ::testing::Values(
        OrientationCase{1, ImageOrientation::Up, false, [](int x, int y, int, int) { return QPoint(x, y); }},
        OrientationCase{2, ImageOrientation::UpMirrored, false,
                        [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
        OrientationCase{3, ImageOrientation::Down, false,
                        [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
        OrientationCase{4, ImageOrientation::DownMirrored, false,
                        [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},
        OrientationCase{5, ImageOrientation::LeftMirrored, true, [](int x, int y, int, int) { return QPoint(y, x); }},
        // 6: the stored picture must turn a quarter clockwise to stand upright
        OrientationCase{6, ImageOrientation::Right, true,
                        [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); }},
        OrientationCase{7, ImageOrientation::RightMirrored, true,
                        [](int x, int y, int w, int h) { return QPoint(w - 1 - y, h - 1 - x); }},
        OrientationCase{8, ImageOrientation::Left, true,
                        [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); }}));

TEST(Image, UnknownExifValuesAreUpright) {
    // 0 and 9 lie just outside the valid range of 1 to 8.
    EXPECT_EQ(Image::fromExif(0), ImageOrientation::Up);
    EXPECT_EQ(Image::fromExif(9), ImageOrientation::Up);
}

TEST(Image, NullAndBadScale) {
    EXPECT_TRUE(Image().isNull());
    EXPECT_TRUE(Image().uprightPixels().isNull());
    const Image image(numbered(4, 2), 0.0);
    EXPECT_EQ(image.scale(), 1.0) << "a scale of 0 would divide sizes by zero";
    EXPECT_EQ(image.size(), QSizeF(4, 2));
}

}  // namespace
