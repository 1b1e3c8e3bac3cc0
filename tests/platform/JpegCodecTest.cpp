/*
 * Exercises the JPEG encoder and decoder through round trips in memory and through damaged
 * streams. JPEG is lossy, so colours are compared with a tolerance and inside flat blocks, while
 * sizes, pixel format and opacity must match exactly. The parameterised test encodes a good
 * picture, lets the case damage it and expects a null picture, so a new kind of damage needs just
 * one more table row. readSize() has less to do and must manage with the front part of a stream.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <ostream>

#include "platform/JpegCodec.h"
#include "tests/support/PixelCompare.h"

namespace {

using platform::JpegCodec;

// Colours differ from pixel to pixel and jump where they wrap: red is 222 at x = 6 and 259 - 256 =
// 3 at x = 7. Such detail is costly to compress, so the quality setting shows clearly in the
// number of bytes.
QImage testPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x + y) % 256));
    }
    return image;
}

// The squares are 8 pixels wide like JPEG's own blocks, so the middle of each stays nearly
// unchanged. Pixel (0, 0) gives 0 + 0, even, and is blue; (8, 0) gives 1 + 0, odd, and is red.
QImage blocks(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(220, 40, 30) : qRgb(20, 90, 200));
        }
    }
    return image;
}

TEST(JpegCodec, RoundTripKeepsSizeAndColours) {
    const QImage picture = blocks(96, 64);
    const QByteArray bytes = JpegCodec::encode(picture, 1.0f);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(JpegCodec::readSize(bytes), QSize(96, 64));
    const QImage decoded = JpegCodec::decode(bytes);
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    // Block centres, away from the chroma blur at the edges.
    EXPECT_LE(testing_support::largestChannelDifference(decoded.copy(2, 2, 4, 4), picture.copy(2, 2, 4, 4)), 6);
    EXPECT_LE(testing_support::largestChannelDifference(decoded.copy(10, 10, 4, 4), picture.copy(10, 10, 4, 4)), 6);
}

TEST(JpegCodec, DecodedPixelsAreOpaque) {
    // Neither 33 nor 17 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly filled.
    const QImage decoded = JpegCodec::decode(JpegCodec::encode(testPicture(33, 17), 0.8f));
    ASSERT_FALSE(decoded.isNull());
    for (int y = 0; y < decoded.height(); ++y) {
        // Reads the raw memory because QImage::pixel() reports RGB32 as opaque whatever the top
        // byte holds. The cast needs 32 bits per pixel, which the decoder's RGB32 result has.
        const QRgb* row = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < decoded.width(); ++x) ASSERT_EQ(qAlpha(row[x]), 255) << x << "," << y;
    }
}

TEST(JpegCodec, LowerQualityGivesSmallerFiles) {
    const QImage picture = testPicture(128, 128);
    const QByteArray best = JpegCodec::encode(picture, 1.0f);
    const QByteArray medium = JpegCodec::encode(picture, 0.5f);
    const QByteArray worst = JpegCodec::encode(picture, 0.0f);
    EXPECT_GT(best.size(), medium.size());
    EXPECT_GT(medium.size(), worst.size());
    EXPECT_FALSE(JpegCodec::decode(worst).isNull()) << "quality 0 still makes a picture";
    EXPECT_EQ(JpegCodec::encode(picture, 7.0f).size(), best.size()) << "quality is clamped to 0..1";
}

TEST(JpegCodec, EncodesOtherPixelFormats) {
    const QImage picture = blocks(32, 24);
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_RGBA8888}) {
        const QImage decoded = JpegCodec::decode(JpegCodec::encode(picture.convertToFormat(format), 1.0f));
        ASSERT_EQ(decoded.size(), picture.size()) << format;
        // Grey has lost the colours of the original, so for that format the size alone is
        // compared.
        if (format != QImage::Format_Grayscale8) {
            EXPECT_LE(testing_support::largestChannelDifference(decoded.copy(2, 2, 4, 4), picture.copy(2, 2, 4, 4)), 6) << format;
        }
    }
    EXPECT_TRUE(JpegCodec::encode(QImage(), 1.0f).isEmpty());
}

struct BrokenStream {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work from
    // the good stream alone.
    QByteArray (*make)(const QByteArray& good);
};

void PrintTo(const BrokenStream& c, std::ostream* out) { *out << c.name; }

class BrokenJpegTest : public ::testing::TestWithParam<BrokenStream> {};

TEST_P(BrokenJpegTest, GivesANullPictureWithoutCrashing) {
    const QByteArray good = JpegCodec::encode(testPicture(64, 48), 0.9f);
    // Shows that the stream decodes before it is damaged, so the null picture below is due to the
    // damage.
    ASSERT_FALSE(JpegCodec::decode(good).isNull());
    const QByteArray broken = GetParam().make(good);
    EXPECT_TRUE(JpegCodec::decode(broken).isNull());
}

// Places a new width and height into the stream's frame header.
QByteArray withClaimedSize(const QByteArray& good, int width, int height) {
    QByteArray bytes = good;
    // Starts behind the two-byte start marker and looks for FF C0, the baseline frame header. Two
    // length bytes and one precision byte follow it, then height and width with the high byte
    // first: 65000 is 0xFDE8, stored as FD, E8. The bound on i + 8 keeps all four writes inside
    // the array. A stream without this header comes back unchanged.
    for (qsizetype i = 2; i + 8 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && static_cast<unsigned char>(bytes[i + 1]) == 0xC0) {
            bytes[i + 5] = static_cast<char>(height >> 8);
            bytes[i + 6] = static_cast<char>(height & 0xFF);
            bytes[i + 7] = static_cast<char>(width >> 8);
            bytes[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    }
    return bytes;
}

// The cuts show that a merely incomplete picture is refused as well, not just an unreadable one.
// The huge claim would need 65000 * 65000 * 4 bytes, about 16.9 GB, so it must end in a null
// picture rather than in a failed allocation.
INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenJpegTest,
    ::testing::Values(
        BrokenStream{"empty", [](const QByteArray&) { return QByteArray(); }},
        BrokenStream{"not_a_jpeg", [](const QByteArray&) { return QByteArray("GIF89a and then some text"); }},
        BrokenStream{"start_marker_only", [](const QByteArray&) { return QByteArray("\xFF\xD8", 2); }},
        BrokenStream{"cut_in_the_header", [](const QByteArray& good) { return good.left(40); }},
        BrokenStream{"cut_after_the_header", [](const QByteArray& good) { return good.left(good.size() / 3); }},
        BrokenStream{"cut_before_the_end", [](const QByteArray& good) { return good.left(good.size() - 20); }},
        BrokenStream{"scrambled_scan",
                     [](const QByteArray& good) {
                         QByteArray bytes = good;
                         // Overwrites every third byte from the middle on but spares the last two,
                         // the end marker, so the stream is damaged without being cut short.
                         for (qsizetype i = bytes.size() / 2; i < bytes.size() - 2; i += 3) bytes[i] = '\xFF';
                         return bytes;
                     }},
        BrokenStream{"claims_a_huge_size", [](const QByteArray& good) { return withClaimedSize(good, 65000, 65000); }},
        BrokenStream{"claims_zero_size", [](const QByteArray& good) { return withClaimedSize(good, 0, 48); }}));

TEST(JpegCodec, ReadSizeNeedsOnlyTheHeader) {
    const QByteArray good = JpegCodec::encode(testPicture(64, 48), 0.9f);
    // Half the stream still holds the frame header, so the size is known although the picture data
    // is incomplete.
    EXPECT_EQ(JpegCodec::readSize(good.left(good.size() / 2)), QSize(64, 48));
    EXPECT_FALSE(JpegCodec::readSize(QByteArray()).isValid());
    EXPECT_FALSE(JpegCodec::readSize(QByteArray("junk")).isValid());
}

}  // namespace
