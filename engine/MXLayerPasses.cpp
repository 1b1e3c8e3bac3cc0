#include "engine/MXLayerPasses.h"

#include <opencv2/core.hpp>

#include <algorithm>

#include "engine/MXWarpSampler.h"

namespace {

// Bands of rows on OpenCV's pool; small pictures stay on one thread.
template <typename Rows>
void forRows(int height, Rows rows) {
    const double stripes = std::max(1, height / 32);
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; ++y) rows(y);
    }, stripes);
}

// Visits every pixel tile by tile (bands of rows in parallel, tiles of 64 columns inside a band),
// so that a shot read through a turn or a homography stays in cache.
template <typename Pixel>
void forTiles(int width, int height, Pixel pixel) {
    constexpr int kTileRows = 32, kTileColumns = 64;
    const int bands = (height + kTileRows - 1) / kTileRows;
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int band = range.start; band < range.end; ++band) {
            const int top = band * kTileRows, bottom = std::min(height, top + kTileRows);
            for (int left = 0; left < width; left += kTileColumns) {
                const int right = std::min(width, left + kTileColumns);
                for (int y = top; y < bottom; ++y) {
                    for (int x = left; x < right; ++x) pixel(x, y);
                }
            }
        }
    });
}

// kChannels bytes per target pixel; kR, kG, kB the byte of each colour.
template <int kChannels, int kR, int kG, int kB>
void layOver(uint8_t* target, long stride, int width, int height, const uint8_t* mask, const MXShotSource& shot) {
    forTiles(width, height, [&](int x, int y) {
        const int m = mask[static_cast<long>(y) * width + x];
        if (m <= 2) return;
        int source[3] = {0, 0, 0};
        if (!MXLayerPasses::sourcePixel(shot, x, y, source)) return;
        uint8_t* pixel = target + y * stride + x * kChannels;
        pixel[kR] = static_cast<uint8_t>(MXLayerPasses::blendLower(m, source[0], pixel[kR]));
        pixel[kG] = static_cast<uint8_t>(MXLayerPasses::blendLower(m, source[1], pixel[kG]));
        pixel[kB] = static_cast<uint8_t>(MXLayerPasses::blendLower(m, source[2], pixel[kB]));
    });
}

}  // namespace

bool MXLayerPasses::sourcePixel(const MXShotSource& shot, int x, int y, int rgb[3]) {
    if (!shot.warped) {
        const uint8_t* pixel = shot.pixels + x * shot.stepX + y * shot.stepY;
        rgb[0] = pixel[0];
        rgb[1] = pixel[1];
        rgb[2] = pixel[2];
        return true;
    }
    const float* h = shot.homography.data();
    return sampleOrientedPixel(rgb, x, y, h, h + 3, h + 6, shot.pixels, shot.width, shot.height, shot.stepX, shot.stepY) > 0;
}

void MXLayerPasses::layOverRgb(uint8_t* rgb, int width, int height, const uint8_t* mask, const MXShotSource& shot) {
    layOver<3, 0, 1, 2>(rgb, static_cast<long>(width) * 3, width, height, mask, shot);
}

void MXLayerPasses::layOverBgra(uint8_t* bgra, long stride, int width, int height, const uint8_t* mask,
                                const MXShotSource& shot) {
    layOver<4, 2, 1, 0>(bgra, stride, width, height, mask, shot);
}

void MXLayerPasses::accumulateUpper(uint8_t* rgba, int width, int height, const uint8_t* mask, const MXShotSource& shot) {
    forTiles(width, height, [&](int x, int y) {
        const long at = static_cast<long>(y) * width + x;
        const int e = mask[at];
        if (e <= 2) return;
        int source[3] = {0, 0, 0};
        if (!sourcePixel(shot, x, y, source)) return;
        accumulate(e, source, rgba + at * 4, rgba[at * 4 + 3]);
    });
}

void MXLayerPasses::combineUpper(uint8_t* bgra, long stride, int width, int height, const uint8_t* rgba) {
    forRows(height, [&](int y) {
        uint8_t* out = bgra + y * stride;
        const uint8_t* layer = rgba + static_cast<long>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const int a = layer[x * 4 + 3];
            if (a <= 2) continue;
            uint8_t* pixel = out + x * 4;
            pixel[2] = static_cast<uint8_t>(blendUpper(a, layer[x * 4], pixel[2]));
            pixel[1] = static_cast<uint8_t>(blendUpper(a, layer[x * 4 + 1], pixel[1]));
            pixel[0] = static_cast<uint8_t>(blendUpper(a, layer[x * 4 + 2], pixel[0]));
        }
    });
}

void MXLayerPasses::fillBgra(uint8_t* bgra, long stride, int width, int height, const uint8_t* rgb) {
    forRows(height, [&](int y) {
        uint8_t* out = bgra + y * stride;
        const uint8_t* in = rgb + static_cast<long>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            out[x * 4] = in[x * 3 + 2];
            out[x * 4 + 1] = in[x * 3 + 1];
            out[x * 4 + 2] = in[x * 3];
            out[x * 4 + 3] = 255;
        }
    });
}
