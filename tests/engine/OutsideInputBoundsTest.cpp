/*
 * Feeds encoded pictures with extreme dimensions to the decoders and to the composition, and
 * expects a refusal from each. Some inputs only claim a size in their header and others really
 * have it, so neither kind gets through. Ordinary 300 x 400 pictures follow, to show that the
 * bounds don't shut out normal input.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include "engine/MXCore.h"
#include "engine/QSImageConverter.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/CraftedJpeg.h"

namespace {

using namespace engine_test;
using testing_support::jpegClaiming;
using testing_support::realJpeg;

QByteArray pngOf(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter(&device, "png").write(picture);
    return bytes;
}

// Each path sizes its buffers from the header: every one must refuse before allocating.
TEST(OutsideInputBounds, EveryDecodePathRefusesASizeNoCameraGives) {
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"a 632-byte header of 1 x 65500", jpegClaiming({1, 65500})},
        {"a real picture of 1 x 30000", realJpeg({1, 30000})},
        {"a header of 20000 x 20000", jpegClaiming({20000, 20000})},
        {"a real picture of another format, 1 x 30000", pngOf({1, 30000})},
    };
    for (const auto& input : refused) {
        SCOPED_TRACE(input.what);
        EXPECT_EQ(QSImageConverter::jpegReadSize(input.bytes), QSize(0, 0));
        EXPECT_TRUE(QSImageConverter::imageResizeProportional(input.bytes, 128).isEmpty()) << "the thumbnail";
        EXPECT_TRUE(QSImageConverter::imageFromJPEG(input.bytes, 320).isNull()) << "the overlay";
        EXPECT_EQ(QSImageConverter::imageUncompress(input.bytes, 320, 426), nullptr) << "the preview";
        // Fresh for each input, so their sizes reflect this one call.
        QSImageConverter::PixelStorage storage, scratch;
        EXPECT_FALSE(QSImageConverter::imageUncompressView(input.bytes, 320, 426, storage, scratch)) << "a shot";
        // At most 320 * 426 * 3 = 408960 entries, three for each pixel of the requested size.
        // Buffers sized from a 20000 x 20000 header would need 1.2 billion.
        EXPECT_LT(storage.size() + scratch.size(), size_t(320 * 426 * 3 + 1));
    }
    // Pictures a camera gives still pass every path.
    for (const QByteArray& accepted : {realJpeg({300, 400}), pngOf({300, 400})}) {
        EXPECT_EQ(QSImageConverter::imageResizeProportional(accepted, 128).isEmpty(), false);
        EXPECT_NE(QSImageConverter::imageUncompress(accepted, 320, 426), nullptr);
    }
}

TEST(OutsideInputBounds, TheCompositionRefusesShotsAndOutputsBeyondTheBounds) {
    EngineRig rig(false, false, false);
    rig.makeResultFolder();
    const std::vector<uint8_t> mask(320 * 426, 255);
    // Slot 0 and those after slot 1 are null. The table holds just the address of the mask, which
    // lives until the test ends.
    const uint8_t* table[MXCore::kSlotCount] = {nullptr, mask.data()};
    rig.core.setPreviewMask(table, 1);

    // Two 20000 x 20000 headers would make a 20000 x 26666 output.
    EXPECT_FALSE(rig.core.doProcess(rig.writeShots({jpegClaiming({20000, 20000}), jpegClaiming({20000, 20000})})));
    // Within the pixel cap but square: a 3:4 output of its width would pass it.
    EXPECT_FALSE(rig.core.doProcess(rig.writeShots({jpegClaiming({11000, 11000}), jpegClaiming({11000, 11000})})));
    // Has to come before the accepted run below, which may create this file.
    EXPECT_FALSE(QFile::exists(rig.files.absolutePath(MXCore::kResultPath)));

    // The same rig is used again, so the two refusals must also leave the core able to work.
    EXPECT_TRUE(rig.core.doProcess(rig.writeShots({realJpeg({300, 400}), realJpeg({300, 400})})));
}

}  // namespace
