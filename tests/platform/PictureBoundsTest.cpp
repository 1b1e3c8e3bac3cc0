/*
 * Pins down which picture sizes are accepted and shows that the limit holds for a bare size, for a
 * JPEG's header and in the decoder itself. The first test walks a table of sizes. The second feeds
 * crafted and real JPEG data to acceptsJpeg and JpegCodec::decode, where a refused picture comes
 * back as a null image.
 */
#include <gtest/gtest.h>

#include "platform/JpegCodec.h"
#include "platform/PictureBounds.h"
#include "tests/support/CraftedJpeg.h"

namespace {

using platform::PictureBounds;

struct BoundsCase {
    QSize size;
    bool accepted;
};

TEST(PictureBounds, AcceptsWhatACameraGivesAndNothingElse) {
    // 16001 x 1600 is 25,601,600 pixels, far below the accepted 9792 x 13056 = 127,844,352, so
    // that row is refused for its shape or width and not for its area.
    const BoundsCase cases[] = {
        {{3024, 4032}, true},     // a phone's photo
        {{4032, 3024}, true},     // turned
        {{16000, 1600}, true},    // the widest panorama allowed
        {{9792, 13056}, true},    // 3:4 just within 128 megapixels
        {{1, 65500}, false},      // a 632-byte header's claim
        {{1, 30000}, false},      // a real 28 KB picture
        {{16001, 1600}, false},   // wider than any panorama
        {{20000, 20000}, false},  // 400 megapixels
        {{11586, 11586}, false},  // just over 128 megapixels
        {{0, 100}, false},
        {{-1, -1}, false},
    };
    for (const BoundsCase& c : cases) {
        EXPECT_EQ(PictureBounds::accepts(c.size), c.accepted) << c.size.width() << " x " << c.size.height();
    }
}

TEST(PictureBounds, HeadersAreJudgedBeforeAnyPixelIsDecoded) {
    const QByteArray claimsTall = testing_support::jpegClaiming({1, 65500});
    // A tiny input that claims 65,500 rows shows that the refusal rests on the claimed size, not
    // on the length of the data.
    ASSERT_LT(claimsTall.size(), 1024);
    ASSERT_EQ(platform::JpegCodec::readSize(claimsTall), QSize(1, 65500)) << "the crafted header reads";
    EXPECT_FALSE(PictureBounds::acceptsJpeg(claimsTall));
    EXPECT_TRUE(platform::JpegCodec::decode(claimsTall).isNull());

    const QByteArray realTall = testing_support::realJpeg({1, 30000});
    EXPECT_FALSE(PictureBounds::acceptsJpeg(realTall));
    EXPECT_TRUE(platform::JpegCodec::decode(realTall).isNull());

    EXPECT_TRUE(platform::JpegCodec::decode(testing_support::jpegClaiming({20000, 20000})).isNull());
    EXPECT_TRUE(PictureBounds::acceptsJpeg(testing_support::realJpeg({30, 40})));
    EXPECT_FALSE(PictureBounds::acceptsJpeg(QByteArray("not a picture")));
}

}  // namespace
