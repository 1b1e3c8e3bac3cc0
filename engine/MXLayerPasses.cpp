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

// Visits every painted pixel (mask above 2) whose source hits the shot, with that source colour,
// tile by tile: bands of rows in parallel, tiles of 64 columns inside a band, so that a shot read
// through a turn or a homography stays in cache. Row pieces without paint are skipped with one
// vectorised look; the mapped positions of a piece are computed together.
template <typename Pixel>
void forPaintedPixels(const uint8_t* mask, int width, int height, const MXShotSource& shot, Pixel pixel) {
    static_assert(MXWarpedRun::kLength == MXInverseRun::kLength);
    constexpr int kTileRows = 32, kTileColumns = MXWarpedRun::kLength;
    const int bands = (height + kTileRows - 1) / kTileRows;
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        // Only the run of the shot's mapping is used; each is a few kilobytes on the stack.
        MXWarpedRun taps;
        MXInverseRun inverse;
        for (int band = range.start; band < range.end; ++band) {
            const int top = band * kTileRows, bottom = std::min(height, top + kTileRows);
            for (int left = 0; left < width; left += kTileColumns) {
                const int right = std::min(width, left + kTileColumns);
                for (int y = top; y < bottom; ++y) {
                    const uint8_t* row = mask + static_cast<long>(y) * width;
                    uint8_t highest = 0;
                    for (int x = left; x < right; ++x) highest = std::max(highest, row[x]);
                    if (highest <= 2) continue;
                    if (shot.mapping == MXShotMapping::Taps) taps.compute(left, y, shot.homography.data());
                    if (shot.mapping == MXShotMapping::Inverse) inverse.compute(left, y, shot.homography.data());
                    for (int x = left; x < right; ++x) {
                        if (row[x] <= 2) continue;
                        int source[3] = {0, 0, 0};
                        if (shot.mapping == MXShotMapping::Taps) {
                            if (taps.sample(x - left, source, shot.pixels, shot.width, shot.height, shot.stepX, shot.stepY) == 0) {
                                continue;
                            }
                        } else if (shot.mapping == MXShotMapping::Inverse) {
                            if (!inverse.sample(x - left, source, shot.pixels, shot.width, shot.height, shot.stepX, shot.stepY)) {
                                continue;
                            }
                        } else {
                            const uint8_t* p = shot.pixels + x * shot.stepX + y * shot.stepY;
                            source[0] = p[0], source[1] = p[1], source[2] = p[2];
                        }
                        pixel(x, y, row[x], source);
                    }
                }
            }
        }
    });
}

// kChannels bytes per target pixel; kR, kG, kB the byte of each colour.
template <int kChannels, int kR, int kG, int kB>
void layOver(uint8_t* target, long stride, int width, int height, const uint8_t* mask, const MXShotSource& shot) {
    forPaintedPixels(mask, width, height, shot, [&](int x, int y, int m, const int source[3]) {
        uint8_t* pixel = target + y * stride + x * kChannels;
        pixel[kR] = static_cast<uint8_t>(MXLayerPasses::blendLower(m, source[0], pixel[kR]));
        pixel[kG] = static_cast<uint8_t>(MXLayerPasses::blendLower(m, source[1], pixel[kG]));
        pixel[kB] = static_cast<uint8_t>(MXLayerPasses::blendLower(m, source[2], pixel[kB]));
    });
}

}  // namespace

void MXLayerPasses::layOverRgb(uint8_t* rgb, int width, int height, const uint8_t* mask, const MXShotSource& shot) {
    layOver<3, 0, 1, 2>(rgb, static_cast<long>(width) * 3, width, height, mask, shot);
}

void MXLayerPasses::layOverBgra(uint8_t* bgra, long stride, int width, int height, const uint8_t* mask,
                                const MXShotSource& shot) {
    layOver<4, 2, 1, 0>(bgra, stride, width, height, mask, shot);
}

void MXLayerPasses::accumulateUpper(uint8_t* rgba, int width, int height, const uint8_t* mask, const MXShotSource& shot) {
    forPaintedPixels(mask, width, height, shot, [&](int x, int y, int e, const int source[3]) {
        const long at = static_cast<long>(y) * width + x;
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
