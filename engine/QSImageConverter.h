#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/UninitializedAllocator.h"
#include "platform/Image.h"

// Conversions between stored pictures and the engine's plain RGB buffers (R, G, B per pixel,
// rows from the top, stride width x 3). Class operations only. Decoded buffers belong to the
// caller; every failure returns an empty result and traces. Pictures whose header gives a size
// platform::PictureBounds refuses are failures, before any buffer is sized from them.
class QSImageConverter {
public:
    QSImageConverter() = delete;

    using RgbBuffer = std::unique_ptr<uint8_t[]>;
    // Pixels that a decode writes whole: growing it does not zero them first.
    using PixelStorage = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

    // {short side, long side} of the stored pixels (orientation not applied); {0, 0} on failure.
    static QSize jpegReadSize(const QByteArray& jpeg);
    // A fast decode scaled down by a power of two (1 to 8) so that it stays at least about
    // targetWidth wide; stored-landscape pictures are tagged Right. Null when decoding fails.
    static platform::Image imageFromJPEG(const QByteArray& jpeg, int targetWidth);
    // The upright picture scaled to fill width x height and centred, the overflow cut off
    // equally on both sides. Null when the bytes cannot be decoded.
    static RgbBuffer imageUncompress(const QByteArray& bytes, int targetWidth, int targetHeight);
    // The same into the caller's width x height x 3 bytes; `scratch` holds the stored pixels on
    // the way and can be kept for the next call.
    static bool imageUncompressInto(const QByteArray& bytes, int targetWidth, int targetHeight, uint8_t* out,
                                    PixelStorage& scratch);
    // Upright pixel (x, y) of a decoded picture lies at origin + x * stepX + y * stepY.
    struct UprightPixels {
        const uint8_t* origin = nullptr;
        long stepX = 3;
        long stepY = 0;
    };
    // Like imageUncompress, but a picture that only needs turning is left as stored in `storage`
    // and read through the steps, which saves turning every pixel.
    static std::optional<UprightPixels> imageUncompressView(const QByteArray& bytes, int targetWidth, int targetHeight,
                                                           PixelStorage& storage, PixelStorage& scratch);
    // JPEG at quality 1.0; empty on failure.
    static QByteArray imageCompress(const uint8_t* rgb, int width, int height);
    // The upright picture at targetWidth x (targetWidth x height / width) as JPEG at quality 1.0.
    static QByteArray imageResizeProportional(const QByteArray& bytes, int targetWidth);

    // The power of two (1, 2, 4 or 8) by which imageFromJPEG divides a picture of `width`.
    static int scaleFactorFor(int width, int targetWidth);
    // Where the upright picture is drawn so that it fills target (may start at negative offsets).
    static QRect fillRect(QSize upright, QSize target);
};
