/*
 * Checks cropping and scaling by reading single pixels of pictures whose colours tell where each
 * pixel came from. The cases cover a crop inside the picture, one that runs past its bottom edge,
 * empty input, and scaling with and without an offset.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "engine/ImageUtil.h"

namespace {

// Each row's colour tells the row: red = y.
QImage rowCodedPicture(int width, int height) {
    // Red has 8 bits, so a row can be told from the others just up to a height of 256.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(y, x % 256, 50));
    return picture;
}

TEST(ImageUtilCrop, TakesTheSquareFromRowSixteen) {
    const platform::Image picture(rowCodedPicture(128, 170));
    const platform::Image square = ImageUtil::cropToFrame(QRectF(0, 16, 128, 128), picture);
    ASSERT_EQ(square.pixels().size(), QSize(128, 128));
    for (int y : {0, 64, 127})
        for (int x : {0, 77, 127}) EXPECT_EQ(square.pixels().pixel(x, y), qRgb(y + 16, x, 50)) << x << "," << y;
}

TEST(ImageUtilCrop, IsTransparentWhereTheRectangleLeavesThePicture) {
    const platform::Image picture(rowCodedPicture(128, 170));
    // The crop covers rows 100 to 227 and the picture ends after 169. Row 60 is source row 160,
    // while row 80 would be 180 and has nothing to show.
    const QImage piece = ImageUtil::cropToFrame(QRectF(0, 100, 128, 128), picture).pixels();
    EXPECT_EQ(qAlpha(piece.pixel(10, 60)), 255);
    EXPECT_EQ(qAlpha(piece.pixel(10, 80)), 0);
    // An empty rectangle or a null picture gives a null image instead of a blank one.
    EXPECT_TRUE(ImageUtil::cropToFrame(QRectF(0, 0, 0, 10), picture).isNull());
    EXPECT_TRUE(ImageUtil::cropToFrame(QRectF(0, 0, 10, 10), platform::Image()).isNull());
}

TEST(ImageUtilResize, ScalesIntoTheRectangleAndLeavesTheRestTransparent) {
    QImage solid(40, 40, QImage::Format_ARGB32);
    solid.fill(qRgb(200, 10, 10));
    // The output has the rectangle's size, and the origin moves the drawing inside it: (5, 5) lies
    // left of 20 and above 10, so it stays clear.
    const QImage out = ImageUtil::resizeImage(platform::Image(solid), QRectF(20, 10, 80, 60)).pixels();
    ASSERT_EQ(out.size(), QSize(80, 60));
    EXPECT_EQ(out.pixel(40, 40), qRgb(200, 10, 10));
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 0);
    const QImage full = ImageUtil::resizeImage(platform::Image(solid), QRectF(0, 0, 20, 30)).pixels();
    EXPECT_EQ(full.size(), QSize(20, 30));
    // Without an offset the scaled picture must reach both opposite corners.
    EXPECT_EQ(full.pixel(0, 0), qRgb(200, 10, 10));
    EXPECT_EQ(full.pixel(19, 29), qRgb(200, 10, 10));
}

}  // namespace
