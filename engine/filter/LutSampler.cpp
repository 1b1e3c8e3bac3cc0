/*
 * Maps colours through a lookup strip of 64 blocks, each 32 texels wide: blue picks the block, red
 * the column inside it and green the row. The positions for the 256 byte values are worked out
 * once in tables(), and sample() turns them into a bilinear read of four texels. The three public
 * methods share sample() and differ in where the pixels come from: one colour, a whole buffer, or
 * a turned view.
 */
#include "engine/filter/LutSampler.h"

#include <array>
#include <cmath>

#include "engine/MXTurnedView.h"
#include "engine/filter/RowParallel.h"

namespace engine {
namespace {

struct Axis {
    int offset;    // first texel, relative to the block start (x) or absolute (y)
    float weight;  // of the second texel
};

struct SamplingTables {
    std::array<int, 256> blockOfBlue;
    std::array<std::array<Axis, 256>, 2> redInBlock;  // [odd block][red]
    std::array<Axis, 256> greenRow;
};

const SamplingTables& tables() {
    static const SamplingTables t = [] {
        SamplingTables s{};
        for (int v = 0; v < 256; ++v) {
            // Integer division picks one block with no blending between blue levels: 128 gives
            // 8064 / 255 = 31, and 255 gives the last block, 63.
            s.blockOfBlue[v] = 63 * v / 255;
            const float fraction = static_cast<float>(v) / 255.0f;
            for (int odd = 0; odd < 2; ++odd) {
                // Odd blocks run from high red to low, so neighbouring blocks meet at similar
                // reds. Red 255 in an even block lies at 31.5, halfway into the next block's first
                // column, which also holds high red.
                const float position = 32.0f * (odd ? 1.0f - fraction : fraction) - 0.5f;
                const float first = std::floor(position);
                s.redInBlock[odd][v] = {static_cast<int>(first), position - first};
            }
            const float row = 64.0f * fraction - 0.5f;
            const float firstRow = std::floor(row);
            s.greenRow[v] = {static_cast<int>(firstRow), row - firstRow};
        }
        return s;
    }();
    return t;
}

inline int clampIndex(int v, int limit) { return v < 0 ? 0 : (v > limit ? limit : v); }

inline void sample(const PixelBuffer& strip, const SamplingTables& t, const uint8_t* bgr, uint8_t* out) {
    const int block = t.blockOfBlue[bgr[0]];
    const Axis& red = t.redInBlock[block & 1][bgr[2]];
    const Axis& green = t.greenRow[bgr[1]];
    const int lastColumn = strip.width() - 1;
    const int lastRow = strip.height() - 1;
    // Clamping is needed at the strip's ends: red 0 in block 0 has offset -1 and green 255 reaches
    // row 64, one past the last.
    const int x0 = clampIndex(32 * block + red.offset, lastColumn);
    const int x1 = clampIndex(32 * block + red.offset + 1, lastColumn);
    const int y0 = clampIndex(green.offset, lastRow);
    const int y1 = clampIndex(green.offset + 1, lastRow);
    const uint8_t* top = strip.row(y0);
    const uint8_t* bottom = strip.row(y1);
    const float wx = red.weight;
    const float wy = green.weight;
    for (int c = 0; c < 3; ++c) {
        const float upper = top[x0 * 4 + c] + wx * (top[x1 * 4 + c] - top[x0 * 4 + c]);
        const float lower = bottom[x0 * 4 + c] + wx * (bottom[x1 * 4 + c] - bottom[x0 * 4 + c]);
        // The casts truncate, so the added 0.5 rounds to the nearest level. The indices and
        // weights were taken from bgr before this write, so out may be the same pixel.
        out[c] = static_cast<uint8_t>(upper + wy * (lower - upper) + 0.5f);
    }
    out[3] = 255;
}

}  // namespace

void LutSampler::lookup(const PixelBuffer& strip, const uint8_t* bgr, uint8_t* out) {
    // sample() writes four bytes, so a local pixel spares the caller's three-byte colour an
    // overrun.
    uint8_t pixel[4];
    sample(strip, tables(), bgr, pixel);
    out[0] = pixel[0];
    out[1] = pixel[1];
    out[2] = pixel[2];
}

bool LutSampler::apply(const PixelBuffer& strip, const PixelBuffer& source, PixelBuffer& target) {
    if (source.size() != target.size() || strip.width() < 1 || strip.height() < 1) return false;
    const SamplingTables& t = tables();
    RowParallel::forRows(target.height(), target.width(), [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const uint8_t* in = source.row(y);
            uint8_t* out = target.row(y);
            for (int x = 0; x < target.width(); ++x) sample(strip, t, in + 4 * x, out + 4 * x);
        }
    });
    return true;
}

// The target's size is not checked here: it must hold view-sized rows of 32-bit pixels at the
// given stride.
void LutSampler::applyThrough(const PixelBuffer& strip, const MXTurnedView& view, uint8_t* target, long stride) {
    if (strip.width() < 1 || strip.height() < 1) return;
    const SamplingTables& t = tables();
    view.forEachRun([&](int y, int firstX, int endX) {
        uint8_t* out = target + y * stride;
        for (int x = firstX; x < endX; ++x) sample(strip, t, view.pixel(x, y), out + 4 * x);
    });
}

}  // namespace engine
