#pragma once

#include <cstdint>

// Fetches a shot's pixel for a position in the base shot's geometry through the homography that
// maps the shot onto the base. The inverse is approximated to first order (the position moved back
// by the displacement the homography gives there) and five taps 0.2 px apart are averaged.
// `sums` must be zeroed by the caller. Returns how many taps hit the shot; when above 0, `sums`
// holds the mean R, G, B.
// The pixel at upright (sx, sy) lies at origin + sx * stepX + sy * stepY, so that a picture still in its
// stored orientation can be read without turning it first.
inline int sampleOrientedPixel(int sums[3], int x, int y, const float row0[3], const float row1[3], const float row2[3],
                               const uint8_t* origin, int width, int height, long stepX, long stepY) {
    static constexpr float kTaps[5][2] = {{0.f, 0.f}, {0.2f, 0.2f}, {-0.2f, -0.2f}, {0.2f, -0.2f}, {-0.2f, 0.2f}};
    int hits = 0;
    for (const auto& tap : kTaps) {
        const float qx = static_cast<float>(x) + tap[0];
        const float qy = static_cast<float>(y) + tap[1];
        const float w = row2[0] * qx + row2[1] * qy + row2[2];
        if (w == 0.f) continue;
        const float mappedX = (row0[0] * qx + row0[1] * qy + row0[2]) / w;
        const float mappedY = (row1[0] * qx + row1[1] * qy + row1[2]) / w;
        const float sourceX = 2.f * qx - mappedX;
        const float sourceY = 2.f * qy - mappedY;
        // Compare before truncating, so that a far-off tap cannot overflow the int.
        if (!(sourceX >= 1.f && sourceX < static_cast<float>(width) && sourceY >= 1.f &&
              sourceY < static_cast<float>(height))) {
            continue;
        }
        const int sx = static_cast<int>(sourceX), sy = static_cast<int>(sourceY);
        const uint8_t* pixel = origin + sx * stepX + sy * stepY;
        sums[0] += pixel[0];
        sums[1] += pixel[1];
        sums[2] += pixel[2];
        ++hits;
    }
    if (hits > 0) {
        sums[0] /= hits;
        sums[1] /= hits;
        sums[2] /= hits;
    }
    return hits;
}

// The same over an upright RGB picture with the given row stride.
inline int sampleWarpedPixel(int sums[3], int x, int y, const float row0[3], const float row1[3], const float row2[3],
                             const uint8_t* pixels, int width, int height, int stride) {
    return sampleOrientedPixel(sums, x, y, row0, row1, row2, pixels, width, height, 3, stride);
}
