#pragma once

#include <algorithm>
#include <cstdint>

// The five tap offsets, in the order they are taken.
inline constexpr float kWarpTaps[5][2] = {{0.f, 0.f}, {0.2f, 0.2f}, {-0.2f, -0.2f}, {0.2f, -0.2f}, {-0.2f, 0.2f}};

// Adds the pixel under a tap's source position when it lies on the picture (column and row 0 never
// count). The comparison comes before truncating, so that a far-off tap cannot overflow the int.
inline int addWarpedTap(float sourceX, float sourceY, const uint8_t* origin, int width, int height, long stepX,
                        long stepY, int sums[3]) {
    if (!(sourceX >= 1.f && sourceX < static_cast<float>(width) && sourceY >= 1.f && sourceY < static_cast<float>(height))) {
        return 0;
    }
    const uint8_t* pixel = origin + static_cast<int>(sourceX) * stepX + static_cast<int>(sourceY) * stepY;
    sums[0] += pixel[0];
    sums[1] += pixel[1];
    sums[2] += pixel[2];
    return 1;
}

inline int meanOfTaps(int sums[3], int hits) {
    if (hits > 0) {
        sums[0] /= hits;
        sums[1] /= hits;
        sums[2] /= hits;
    }
    return hits;
}

// Fetches a shot's pixel for a position in the base shot's geometry through the homography that
// maps the shot onto the base. The inverse is approximated to first order (the position moved back
// by the displacement the homography gives there) and five taps 0.2 px apart are averaged.
// `sums` must be zeroed by the caller. Returns how many taps hit the shot; when above 0, `sums`
// holds the mean R, G, B. The pixel at upright (sx, sy) lies at origin + sx * stepX + sy * stepY,
// so that a picture still in its stored orientation can be read without turning it first.
inline int sampleOrientedPixel(int sums[3], int x, int y, const float row0[3], const float row1[3], const float row2[3],
                               const uint8_t* origin, int width, int height, long stepX, long stepY) {
    int hits = 0;
    for (const auto& tap : kWarpTaps) {
        const float qx = static_cast<float>(x) + tap[0];
        const float qy = static_cast<float>(y) + tap[1];
        const float w = row2[0] * qx + row2[1] * qy + row2[2];
        if (w == 0.f) continue;
        const float mappedX = (row0[0] * qx + row0[1] * qy + row0[2]) / w;
        const float mappedY = (row1[0] * qx + row1[1] * qy + row1[2]) / w;
        hits += addWarpedTap(2.f * qx - mappedX, 2.f * qy - mappedY, origin, width, height, stepX, stepY, sums);
    }
    return meanOfTaps(sums, hits);
}

// The same over an upright RGB picture with the given row stride.
inline int sampleWarpedPixel(int sums[3], int x, int y, const float row0[3], const float row1[3], const float row2[3],
                             const uint8_t* pixels, int width, int height, int stride) {
    return sampleOrientedPixel(sums, x, y, row0, row1, row2, pixels, width, height, 3, stride);
}

// The five taps of sampleOrientedPixel for a run of consecutive pixels of one row, computed lane
// by lane with the same single-precision operations so that the compiler can vectorise them. A
// zero W gives an infinite or undefined position, which the range test rejects like a skipped tap.
struct MXWarpedRun {
    static constexpr int kLength = 64;
    float sourceX[5][kLength];
    float sourceY[5][kLength];

    void compute(int x0, int y, const float h[9]) {
        for (int t = 0; t < 5; ++t) {
            const float qy = static_cast<float>(y) + kWarpTaps[t][1];
            for (int i = 0; i < kLength; ++i) {
                const float qx = static_cast<float>(x0 + i) + kWarpTaps[t][0];
                const float w = h[6] * qx + h[7] * qy + h[8];
                const float mappedX = (h[0] * qx + h[1] * qy + h[2]) / w;
                const float mappedY = (h[3] * qx + h[4] * qy + h[5]) / w;
                sourceX[t][i] = 2.f * qx - mappedX;
                sourceY[t][i] = 2.f * qy - mappedY;
            }
        }
    }

    // The mean of the taps of pixel x0 + lane that hit the picture; returns how many hit.
    int sample(int lane, int sums[3], const uint8_t* origin, int width, int height, long stepX, long stepY) const {
        int hits = 0;
        for (int t = 0; t < 5; ++t) {
            hits += addWarpedTap(sourceX[t][lane], sourceY[t][lane], origin, width, height, stepX, stepY, sums);
        }
        return meanOfTaps(sums, hits);
    }
};

// The full-size sampler: each output pixel's centre goes through the exact inverse of the
// homography (pixel centres at whole coordinates) and the four shot pixels around the point
// are mixed bilinearly. A point off the shot's pixels leaves the output pixel alone. A whole-
// pixel translation lands on whole coordinates and copies the shot's pixels unchanged.
struct MXInverseRun {
    static constexpr int kLength = 64;
    float sourceX[kLength];
    float sourceY[kLength];

    // `g` maps base positions into the shot (row-major, the inverse of the shot's homography).
    void compute(int x0, int y, const float g[9]) {
        const float qy = static_cast<float>(y);
        for (int i = 0; i < kLength; ++i) {
            const float qx = static_cast<float>(x0 + i);
            const float w = g[6] * qx + g[7] * qy + g[8];
            sourceX[i] = (g[0] * qx + g[1] * qy + g[2]) / w;
            sourceY[i] = (g[3] * qx + g[4] * qy + g[5]) / w;
        }
    }

    // The colour at lane's position; false when it is off the shot.
    bool sample(int lane, int out[3], const uint8_t* origin, int width, int height, long stepX, long stepY) const {
        return sampleBilinear(sourceX[lane], sourceY[lane], out, origin, width, height, stepX, stepY);
    }

    static bool sampleBilinear(float sx, float sy, int out[3], const uint8_t* origin, int width, int height, long stepX,
                               long stepY) {
        // Inside the shot's pixel areas; the negated test also rejects a NaN from a zero W.
        if (!(sx >= -0.5f && sx < static_cast<float>(width) - 0.5f && sy >= -0.5f &&
              sy < static_cast<float>(height) - 0.5f)) {
            return false;
        }
        const float cx = std::min(std::max(sx, 0.f), static_cast<float>(width - 1));
        const float cy = std::min(std::max(sy, 0.f), static_cast<float>(height - 1));
        const int x0 = std::min(static_cast<int>(cx), std::max(0, width - 2));
        const int y0 = std::min(static_cast<int>(cy), std::max(0, height - 2));
        const int wx = static_cast<int>((cx - static_cast<float>(x0)) * 256.f + 0.5f);
        const int wy = static_cast<int>((cy - static_cast<float>(y0)) * 256.f + 0.5f);
        const long nextX = width > 1 ? stepX : 0, nextY = height > 1 ? stepY : 0;
        const uint8_t* p00 = origin + x0 * stepX + y0 * stepY;
        const uint8_t* p10 = p00 + nextX;
        const uint8_t* p01 = p00 + nextY;
        const uint8_t* p11 = p01 + nextX;
        for (int c = 0; c < 3; ++c) {
            const int top = p00[c] * (256 - wx) + p10[c] * wx;
            const int bottom = p01[c] * (256 - wx) + p11[c] * wx;
            out[c] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        }
        return true;
    }
};
