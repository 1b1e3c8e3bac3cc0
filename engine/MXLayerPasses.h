#pragma once

#include <array>
#include <cstdint>

// How a shot's pixel is found for a position in the base shot's geometry.
enum class MXShotMapping {
    Same,     // the pixel at the same position
    Taps,     // the five taps of the preview sampler; `homography` maps the shot onto the base
    Inverse,  // bilinear at the exact inverse; `homography` maps the base into the shot
};

// A shot as a source of pixels in the base shot's geometry: its upright RGB pixels (at pixels +
// x * stepX + y * stepY) and how positions map into it.
struct MXShotSource {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    long stepX = 3;
    long stepY = 0;  // width x 3 for an upright buffer
    MXShotMapping mapping = MXShotMapping::Same;
    std::array<float, 9> homography{};  // row-major, unused for Same
};

// The per-pixel passes that lay shots over each other by their masks. Rows run in parallel;
// every pass reads the mask at the target's size.
class MXLayerPasses {
public:
    // The rule of the picture below a shot: m of 0 to 2 keeps it, 254 and 255 take the shot.
    static constexpr int blendLower(int m, int source, int current) {
        if (m <= 2) return current;
        if (m >= 254) return source;
        return (m * source + (256 - m) * current) >> 8;
    }
    // The layer above the edited shot mixes its shots in proportion to their masks.
    static constexpr void accumulate(int e, const int source[3], uint8_t colour[3], uint8_t& coverage) {
        if (e <= 2) return;
        if (e >= 254) {
            for (int c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>(source[c]);
            coverage = static_cast<uint8_t>(e);
            return;
        }
        for (int c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>((e * source[c] + coverage * colour[c]) / (e + coverage));
        if (e > coverage) coverage = static_cast<uint8_t>(e);
    }
    static constexpr int blendUpper(int a, int colour, int current) {
        if (a <= 2) return current;
        if (a >= 254) return colour;
        return (a * colour + (255 - a) * current) >> 8;
    }

    // Lays `shot` over an RGB target (3 bytes per pixel, stride width x 3).
    static void layOverRgb(uint8_t* rgb, int width, int height, const uint8_t* mask, const MXShotSource& shot);
    // Lays `shot` over a 32-bit B, G, R, A target.
    static void layOverBgra(uint8_t* bgra, long stride, int width, int height, const uint8_t* mask,
                            const MXShotSource& shot);
    // Mixes `shot` into the upper layer (R, G, B, coverage per pixel).
    static void accumulateUpper(uint8_t* rgba, int width, int height, const uint8_t* mask, const MXShotSource& shot);
    // Lays the upper layer over a 32-bit B, G, R, A target by its coverage.
    static void combineUpper(uint8_t* bgra, long stride, int width, int height, const uint8_t* rgba);
    // Copies an RGB buffer into a 32-bit B, G, R, A target with alpha 255.
    static void fillBgra(uint8_t* bgra, long stride, int width, int height, const uint8_t* rgb);
};
