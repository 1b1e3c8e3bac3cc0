/*
 * Softens the edge of a mask in place. smoothingMatte() derives a table of falling values from the
 * matte's size, grows one ring per table step around the solid interior and blurs the result. The
 * larger the picture's shorter side, the slower the values fall and the more rings are allowed.
 */
#include "engine/MXMatte.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

float featherBase(int width, int height) { return static_cast<float>(std::min(width, height)) / 450.0f; }

}  // namespace

MXMatte::FalloffTable MXMatte::falloffTable(int width, int height) {
    const float b = featherBase(width, height);
    const float spread = 3.0f * b * b;  // rounded to single precision before the doubling
    const float c = 2.0f * spread;
    FalloffTable table{};
    table[0] = 254;
    for (int i = 1; i < 100; ++i) {
        // For 900 x 1200, b is 2 and c is 24, so the table starts 254, 211, 186.
        table[i] = static_cast<uint8_t>(static_cast<int>(std::exp(-(double(i) * i) / double(c)) * 220.0));
    }
    return table;
}

int MXMatte::ringCount(int width, int height, const FalloffTable& table) {
    const int visible = 1 + static_cast<int>(std::count_if(table.begin() + 1, table.end(), [](uint8_t v) { return v > 1; }));
    // The 254 entry is counted too. For 900 x 1200 the size allows 8 rings and 11 entries are
    // visible, so 8 are grown.
    return std::min(static_cast<int>(4.0f * featherBase(width, height)), visible);
}

void MXMatte::growRings(cv::Mat& matte, const FalloffTable& table, int passes) {
    const int width = matte.cols, height = matte.rows;
    for (int j = 0; j < passes && j + 1 < static_cast<int>(table.size()); ++j) {
        const uint8_t seed = table[j], ring = table[j + 1];
        // The outermost pixels are never seeds, which keeps the four neighbour accesses inside the
        // matte.
        for (int y = 1; y < height - 1; ++y) {
            uint8_t* row = matte.ptr<uint8_t>(y);
            uint8_t* above = matte.ptr<uint8_t>(y - 1);
            uint8_t* below = matte.ptr<uint8_t>(y + 1);
            for (int x = 1; x < width - 1; ++x) {
                // Only an exact match spreads, so the first pass needs pixels of exactly 254.
                // Neighbours are raised, never lowered.
                if (row[x] != seed) continue;
                if (row[x + 1] < ring) row[x + 1] = ring;
                if (row[x - 1] < ring) row[x - 1] = ring;
                if (above[x] < ring) above[x] = ring;
                if (below[x] < ring) below[x] = ring;
            }
        }
    }
}

void MXMatte::smoothingMatte(cv::Mat& matte) {
    const FalloffTable table = falloffTable(matte.cols, matte.rows);
    growRings(matte, table, ringCount(matte.cols, matte.rows, table));
    // The mean filter of the old C interface replicated the border pixels.
    cv::blur(matte, matte, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REPLICATE);
}
