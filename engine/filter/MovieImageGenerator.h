#pragma once

#include <QSize>
#include <QString>
#include <memory>

#include "engine/filter/PixelBuffer.h"
#include "platform/Image.h"

namespace engine {

// Moves pictures into and out of BGRA pixel buffers. Class-level only.
class MovieImageGenerator {
public:
    MovieImageGenerator() = delete;

    // A new buffer of the picture's pixel size holding the picture.
    static std::unique_ptr<PixelBuffer> pixelBufferFromCGImage(const platform::Image& picture);
    // A new buffer of the size, the picture scaled to fill it and cropped at the centre.
    static std::unique_ptr<PixelBuffer> pixelBufferFromCGImage(const platform::Image& picture, QSize size);
    static std::unique_ptr<PixelBuffer> createCVPixelBufferWithSize(QSize size);
    // Replaces the buffer's contents with the picture at (0, 0); the rest is cleared, so nothing
    // of an earlier picture shows through.
    static void loadImageToPixelBuffer(const platform::Image& picture, PixelBuffer& buffer);
    // Like loadImageToPixelBuffer with a picture from the resources folder.
    static bool loadTextureToPixelBuffer(const QString& fileName, PixelBuffer& buffer);
    // A new picture of the buffer's size holding its pixels.
    static platform::Image imageFromPixelBuffer(const PixelBuffer& buffer);
};

}  // namespace engine
