#pragma once

#include "engine/filter/PixelBuffer.h"

class MXTurnedView;

namespace engine {

// The lookup done on the processor: samples the strip where the graphics path's shader does,
// with the same bilinear filtering and clamp-to-edge, rounding to the nearest level.
class LutSampler {
public:
    // target and source of one size; the strip 2048 x 64. Output alpha is 255.
    static bool apply(const PixelBuffer& strip, const PixelBuffer& source, PixelBuffer& target);
    // The turned view through the strip into a 32-bit target of the view's size (rows of
    // `stride` bytes): one pass that reads each kept source pixel once.
    static void applyThrough(const PixelBuffer& strip, const MXTurnedView& view, uint8_t* target, long stride);
    // One colour (bytes blue, green, red) through the strip.
    static void lookup(const PixelBuffer& strip, const uint8_t* bgr, uint8_t* out);
};

}  // namespace engine
