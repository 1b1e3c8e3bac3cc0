#pragma once

#include <QSize>
#include <cstdint>
#include <vector>

namespace engine {

// A 32-bit pixel buffer in memory order blue, green, red, alpha, rows top first. Stands in for
// the platform's shared-surface buffers: the graphics path uploads from and reads back into it.
class PixelBuffer {
public:
    static constexpr uint32_t kPixelFormat = 0x42475241;  // 'BGRA'

    PixelBuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    QSize size() const { return {width_, height_}; }
    int bytesPerRow() const { return bytesPerRow_; }
    uint32_t pixelFormat() const { return kPixelFormat; }

    uint8_t* baseAddress() { return bytes_.data(); }
    const uint8_t* baseAddress() const { return bytes_.data(); }
    uint8_t* row(int y) { return bytes_.data() + static_cast<size_t>(y) * bytesPerRow_; }
    const uint8_t* row(int y) const { return bytes_.data() + static_cast<size_t>(y) * bytesPerRow_; }
    size_t byteCount() const { return bytes_.size(); }

    void clear();

private:
    int width_;
    int height_;
    int bytesPerRow_;
    std::vector<uint8_t> bytes_;
};

}  // namespace engine
