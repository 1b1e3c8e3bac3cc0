/*
 * Turns small pictures with known colours into JPEG or PNG bytes, runs them through the converter
 * and judges the result by its size and by sampled pixels. Colours are compared within a tolerance
 * because JPEG is lossy. The table of orientation cases and its corner check serve both the
 * full-size and the scaled-down decoding. The tests share only constant data, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTransform>

#include <algorithm>

#include "engine/MXExifOrientation.h"
#include "engine/QSImageConverter.h"
#include "platform/JpegCodec.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using namespace engine_test;

// The result is not width by height: the shorter side comes first, so 326x244 and 244x326 both
// read as 244x326. Bytes without a usable header, even the first 10 bytes of a real JPEG, give 0x0
// and not Qt's invalid size of -1x-1.
TEST(QSImageConverterSize, ReadsShortAndLongSideFromTheHeader) {
    const QByteArray landscape = encodeJpeg(solidImage(326, 244, Qt::gray), 80);
    const QByteArray portrait = encodeJpeg(solidImage(244, 326, Qt::gray), 80);
    EXPECT_EQ(QSImageConverter::jpegReadSize(landscape), QSize(244, 326));
    EXPECT_EQ(QSImageConverter::jpegReadSize(portrait), QSize(244, 326));
    // The orientation tag does not change the stored size.
    EXPECT_EQ(QSImageConverter::jpegReadSize(withOrientation(landscape, 6)), QSize(244, 326));
    EXPECT_EQ(QSImageConverter::jpegReadSize(QByteArray("not a picture")), QSize(0, 0));
    EXPECT_EQ(QSImageConverter::jpegReadSize(QByteArray()), QSize(0, 0));
    EXPECT_EQ(QSImageConverter::jpegReadSize(landscape.left(10)), QSize(0, 0));
}

TEST(QSImageConverterScaled, FactorIsTheLargestPowerOfTwoNotAboveTheRatioUpToEight) {
    struct Case {
        int width, target, factor;
    };
    // The widths sit on both sides of each step: 639/320 is just under 2 and stays at 1, while
    // 640/320 is exactly 2. At 2448 the ratio is 7.65, which gives 4, and at 5120 the ratio is 16
    // but the factor stays 8.
    const Case cases[] = {{500, 320, 1}, {639, 320, 1}, {640, 320, 2}, {1279, 320, 2}, {2448, 320, 4},
                          {2559, 320, 4}, {3264, 320, 8}, {5119, 320, 8}, {5120, 320, 8}, {20000, 320, 8}};
    for (const Case& c : cases) EXPECT_EQ(QSImageConverter::scaleFactorFor(c.width, c.target), c.factor) << c.width;
}

// Every scale step, with sizes that do not divide evenly: the whole bitmap must be decoded.
TEST(QSImageConverterScaled, DecodesEveryStepIntoAFullyCoveredBitmap) {
    struct Case {
        int width, height, target;
        QSize expected;
    };
    // The factor follows the width even where the height is smaller: 1283/320 gives 4 although the
    // height is just 200. Both sides are then divided and rounded up, so 2563x300 at factor 8
    // becomes 321x38, from 320.4 and 37.5.
    const Case cases[] = {
        {300, 401, 320, {300, 401}},   // factor 1
        {641, 333, 320, {321, 167}},   // factor 2, rounded up
        {1283, 200, 320, {321, 50}},   // factor 4
        {2563, 300, 320, {321, 38}},   // factor 8
        {5200, 520, 320, {650, 65}},   // would be 16: capped at 8
    };
    for (const Case& c : cases) {
        const QByteArray jpeg = encodeJpeg(solidImage(c.width, c.height, QColor(200, 120, 40)), 95);
        const platform::Image image = QSImageConverter::imageFromJPEG(jpeg, c.target);
        ASSERT_FALSE(image.isNull()) << c.width;
        EXPECT_EQ(image.pixels().size(), c.expected) << c.width;
        // Where a side was rounded up, the last column or row stands for fewer source pixels than
        // the others. A decoder that stopped at the last whole step would leave this corner
        // unpainted.
        const QColor corner = image.pixels().pixelColor(c.expected.width() - 1, c.expected.height() - 1);
        EXPECT_TRUE(near(corner, QColor(200, 120, 40), 10)) << c.width << " corner " << corner.name().toStdString();
        EXPECT_EQ(qAlpha(image.pixels().pixel(0, 0)), 255);
        // The pixels are not turned here: a picture wider than it is high keeps its shape and is
        // only marked Right. In this table 300x401 is the one case marked Up.
        EXPECT_EQ(image.orientation(), c.width > c.height ? platform::ImageOrientation::Right : platform::ImageOrientation::Up);
    }
}

TEST(QSImageConverterScaled, DamagedStreamsFailCleanly) {
    const QByteArray jpeg = encodeJpeg(quadrantImage(160, 120), 90);
    // The log must exist before the calls whose traces it is asked about. Half a JPEG still has
    // its header, so it passes the first check and has to fail later, with the decompression
    // message.
    TraceLog log;
    EXPECT_TRUE(QSImageConverter::imageFromJPEG(QByteArray("garbage bytes"), 320).isNull());
    EXPECT_TRUE(log.contains("Failed to read header from jpeg data"));
    EXPECT_TRUE(QSImageConverter::imageFromJPEG(jpeg.left(jpeg.size() / 2), 320).isNull());
    EXPECT_TRUE(log.contains("Failed to decompress jpeg data"));
}

// Expected upright corner colours (top-left, top-right, bottom-left, bottom-right) of a stored
// red | green / blue | white picture under each EXIF orientation.
struct OrientationCase {
    int orientation;
    QColor corners[4];
};
// Orientation 6 means a quarter turn clockwise for display: the stored bottom-left blue moves to
// the top left and the stored top-left red to the top right, which gives blue, red, white, green.
const OrientationCase kOrientations[] = {
    {1, {Qt::red, Qt::green, Qt::blue, Qt::white}}, {2, {Qt::green, Qt::red, Qt::white, Qt::blue}},
    {3, {Qt::white, Qt::blue, Qt::green, Qt::red}}, {4, {Qt::blue, Qt::white, Qt::red, Qt::green}},
    {5, {Qt::red, Qt::blue, Qt::green, Qt::white}}, {6, {Qt::blue, Qt::red, Qt::white, Qt::green}},
    {7, {Qt::white, Qt::green, Qt::blue, Qt::red}}, {8, {Qt::green, Qt::white, Qt::red, Qt::blue}},
};

// Samples the corners in the order of the table, moved inwards by inset to keep clear of blurred
// edges. For 64x48 and inset 2 the points are (2,2), (61,2), (2,45) and (61,45). The raw buffer
// carries no size, so width and height must be those it was made with.
void expectCorners(const uint8_t* rgb, int width, int height, const OrientationCase& c, int inset) {
    const QPoint points[4] = {{inset, inset}, {width - 1 - inset, inset}, {inset, height - 1 - inset},
                              {width - 1 - inset, height - 1 - inset}};
    for (int i = 0; i < 4; ++i) {
        const QColor got = pixelOf(rgb, width, points[i].x(), points[i].y());
        EXPECT_TRUE(near(got, c.corners[i], 12))
            << "orientation " << c.orientation << " corner " << i << " got " << got.name().toStdString();
    }
}

TEST(QSImageConverterUncompress, AppliesEveryExifOrientation) {
    const QByteArray stored = encodeJpeg(quadrantImage(64, 48));
    for (const OrientationCase& c : kOrientations) {
        // EXIF data may be written in either byte order, and the tag must read the same in both.
        // Asserting the tag first keeps a reading error apart from a turning error.
        for (bool bigEndian : {false, true}) {
            const QByteArray jpeg = withOrientation(stored, c.orientation, bigEndian);
            ASSERT_EQ(MXExifOrientation::read(jpeg), c.orientation);
            // Orientations 5 to 8 swap the axes, so the upright picture is 48x64 instead of 64x48.
            const bool turned = c.orientation >= 5;
            const int w = turned ? 48 : 64, h = turned ? 64 : 48;
            // At the upright size: a pure turn of the pixels.
            const auto exact = QSImageConverter::imageUncompress(jpeg, w, h);
            ASSERT_TRUE(exact);
            expectCorners(exact.get(), w, h, c, 2);
            // Scaled down on the way: the turn and the resampling happen in one step.
            const auto small = QSImageConverter::imageUncompress(jpeg, w / 4, h / 4);
            ASSERT_TRUE(small);
            expectCorners(small.get(), w / 4, h / 4, c, 1);
        }
    }
}

TEST(QSImageConverterUncompress, OrientationReaderIgnoresDamagedMetadata) {
    const QByteArray jpeg = encodeJpeg(quadrantImage(16, 16));
    EXPECT_EQ(MXExifOrientation::read(jpeg), 1);
    EXPECT_EQ(MXExifOrientation::read(withOrientation(jpeg, 9)), 1);
    QByteArray cut = withOrientation(jpeg, 6);
    // This is the low byte of the first segment's length, so the segment claims at least 127 bytes
    // while only 40 are passed on. The reader must then fall back to 1, not return the 6 that was
    // written.
    cut[5] = char(0x7f);  // segment length pointing past the stream
    EXPECT_EQ(MXExifOrientation::read(cut.left(40)), 1);
    EXPECT_EQ(MXExifOrientation::read(QByteArray("\xFF\xD8\xFF", 3)), 1);
}

TEST(QSImageConverterUncompress, FillRectScalesToFillAndCentres) {
    struct Case {
        QSize upright, target;
        QRect expected;
    };
    // The larger of the two ratios wins, so the picture covers the target and the excess is split
    // between both sides. For 1936x2592 that is 640/1936 = 0.3306: the height becomes 856.9, cut
    // to 856, and the offset is (852 - 856) / 2 = -2.
    const Case cases[] = {
        {{2448, 3264}, {640, 852}, {0, 0, 640, 853}},
        {{3264, 2448}, {640, 852}, {-248, 0, 1136, 852}},
        {{1936, 2592}, {640, 852}, {0, -2, 640, 856}},
        // 4.7333 x 180 falls just short of 852 in single precision: the drawing must still cover.
        {{180, 180}, {640, 852}, {-105, 0, 851, 852}},
    };
    for (const Case& c : cases) EXPECT_EQ(QSImageConverter::fillRect(c.upright, c.target), c.expected) << c.upright.width();
}

TEST(QSImageConverterUncompress, FillCutsTheOverflowAndLeavesNoBlackEdge) {
    // Landscape 4:3 into portrait: only the middle fifths are visible.
    QImage bands = solidImage(160, 120, Qt::green);
    // Filling 64x85 scales by 85/120 to a width of about 113, of which 64 remain. That shows
    // roughly source columns 34 to 125, just inside the green band of 32 to 127, so red or blue at
    // an edge means the cut is off centre.
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 32; ++x) bands.setPixelColor(x, y, Qt::red), bands.setPixelColor(159 - x, y, Qt::blue);
    }
    const auto cut = QSImageConverter::imageUncompress(encodeJpeg(bands), 64, 85);
    ASSERT_TRUE(cut);
    for (int x : {0, 63}) {
        for (int y : {0, 84}) EXPECT_TRUE(near(pixelOf(cut.get(), 64, x, y), Qt::green, 12)) << x << "," << y;
    }
    const auto square = QSImageConverter::imageUncompress(encodeJpeg(solidImage(180, 180, Qt::white)), 640, 852);
    ASSERT_TRUE(square);
    // Row 851 is the last one, and it would stay black if the drawn height were cut to 851.
    for (int x : {0, 320, 639}) EXPECT_TRUE(near(pixelOf(square.get(), 640, x, 851), Qt::white, 6)) << x;
}

QImage checkerboard(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 stores each pixel as one 32-bit QRgb, which is what makes this cast valid.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

// PNG is lossless, so the checkerboard reaches the converter exactly as drawn. It also shows that
// imageUncompress accepts more than JPEG.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Shrinking averages what each preview pixel covers: a one-pixel checkerboard at about 2:1 is
// flat grey, where sampling between pixel centres would show bands of black and white. The
// second size is a hair over 2:1, so that the sampling positions drift across the pattern.
TEST(QSImageConverterUncompress, PreviewOfAOnePixelCheckerboardAtTwoToOneIsFlatGrey) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int tolerance;
    };
    QTransform quarter;
    // A negative angle turns counter-clockwise, which orientation 6 undoes, so the upright size is
    // again 1282x1708.
    quarter.rotate(-90);
    const Case cases[] = {
        {"png 2:1", png(checkerboard(1280, 1704)), 1},
        {"png just over 2:1", png(checkerboard(1282, 1708)), 2},
        {"jpeg stored turned", withOrientation(encodeJpeg(checkerboard(1282, 1708).transformed(quarter), 100), 6), 4},
    };
    for (const Case& c : cases) {
        const auto preview = QSImageConverter::imageUncompress(c.bytes, 640, 852);
        ASSERT_TRUE(preview) << c.name;
        // The extremes are tracked instead of the mean, because black and white bands would also
        // average to grey.
        int lowest = 255, highest = 0;
        for (size_t i = 0; i < size_t(640) * 852 * 3; ++i) {
            lowest = std::min<int>(lowest, preview[i]);
            highest = std::max<int>(highest, preview[i]);
        }
        EXPECT_GE(lowest, 128 - c.tolerance) << c.name;
        EXPECT_LE(highest, 128 + c.tolerance) << c.name;
    }
}

TEST(QSImageConverterUncompress, UndecodableBytesGiveNoBuffer) {
    const QByteArray jpeg = encodeJpeg(quadrantImage(64, 48));
    EXPECT_FALSE(QSImageConverter::imageUncompress(QByteArray("no picture here"), 32, 24));
    EXPECT_FALSE(QSImageConverter::imageUncompress(jpeg.left(jpeg.size() * 2 / 3), 32, 24));
    QByteArray corrupt = jpeg;
    // The header and the two end marker bytes stay intact, so only the picture data in between is
    // broken.
    for (qsizetype i = corrupt.size() / 2; i < corrupt.size() - 2; ++i) corrupt[i] = char(0xFF);
    EXPECT_FALSE(QSImageConverter::imageUncompress(corrupt, 32, 24));
    // The bytes are good here; the zero width alone must prevent a buffer.
    EXPECT_FALSE(QSImageConverter::imageUncompress(jpeg, 0, 24));
}

// The input is three bytes per pixel in R, G, B order without row padding. A null buffer gives
// empty bytes.
TEST(QSImageConverterCompress, RoundTripKeepsSizeAndHasNoAlpha) {
    std::vector<uint8_t> rgb(size_t(30) * 20 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 10, rgb[i + 2] = 120;
    const QByteArray jpeg = QSImageConverter::imageCompress(rgb.data(), 30, 20);
    const QImage decoded = platform::JpegCodec::decode(jpeg);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(30, 20));
    EXPECT_FALSE(decoded.hasAlphaChannel());
    EXPECT_TRUE(near(decoded.pixelColor(15, 10), QColor(250, 10, 120), 4));
    EXPECT_TRUE(QSImageConverter::imageCompress(nullptr, 30, 20).isEmpty());
}

TEST(QSImageConverterCompress, ThumbnailIsProportionalAndUpright) {
    const QByteArray portrait = encodeJpeg(quadrantImage(612, 816), 90);
    const QImage thumb = platform::JpegCodec::decode(QSImageConverter::imageResizeProportional(portrait, 128));
    // 816 x 128 / 612 is 170.67, and the height is cut to 170, not rounded.
    EXPECT_EQ(thumb.size(), QSize(128, 170));
    const QByteArray turned = withOrientation(encodeJpeg(quadrantImage(816, 612), 90), 6);
    const QImage upright = platform::JpegCodec::decode(QSImageConverter::imageResizeProportional(turned, 128));
    ASSERT_EQ(upright.size(), QSize(128, 170));
    // Blue at the top left proves that the turn was applied to the pixels, since the stored
    // picture has red there.
    EXPECT_TRUE(near(upright.pixelColor(2, 2), Qt::blue, 16));
    EXPECT_TRUE(QSImageConverter::imageResizeProportional(QByteArray("nothing"), 128).isEmpty());
}

}  // namespace
