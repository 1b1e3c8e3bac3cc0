/*
 * Allocates zeroed, unpadded four-byte pixels, counting negative sizes as 0; the initialisers rely
 * on the members' declaration order.
 */
#include "engine/filter/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

PixelBuffer::PixelBuffer(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bytesPerRow_(width_ * 4),
      bytes_(static_cast<size_t>(bytesPerRow_) * height_, 0) {}

void PixelBuffer::clear() { std::fill(bytes_.begin(), bytes_.end(), uint8_t{0}); }

}  // namespace engine
