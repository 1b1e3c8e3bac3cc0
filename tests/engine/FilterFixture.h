/*
 * Supplies filter tests with a picture of known colours, readers for single pixels and a spline
 * worked out apart from the engine. colourChart paints the patches and gradients, and chosenPixels
 * gives coordinates in that same layout, so the two have to change together. The readers expect
 * four bytes per pixel in the order blue, green, red, alpha; the chart is written that way, and
 * bgra converts results to it before they are read.
 */
#pragma once

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Image.h"

namespace filter_fixture {

// Channels are ints so that differences and products do not wrap as bytes would.
struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

// A colour chart: 4 x 3 uniform 16 x 16 patches on top, below them 16 rows of gradients
// (red rising, green falling, blue fixed), whose last 4 rows are translucent.
inline constexpr int kChartWidth = 64;
inline constexpr int kChartHeight = 64;

inline const std::array<Rgb, 12>& chartPatches() {
    static const std::array<Rgb, 12> patches = {{{0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {200, 100, 50},
                                                  {100, 150, 200}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                                  {10, 20, 30},    {60, 60, 60},    {101, 101, 101}, {240, 200, 120}}};
    return patches;
}

inline QImage colourChart() {
    QImage chart(kChartWidth, kChartHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kChartHeight; ++y) {
        uint8_t* line = chart.scanLine(y);
        for (int x = 0; x < kChartWidth; ++x) {
            Rgb c;
            int alpha = 255;
            if (y < 48) {
                // Pixel (40, 20) is in column 2 of row 1, so it takes patch 1 * 4 + 2 = 6, pure
                // green.
                c = chartPatches()[(y / 16) * 4 + x / 16];
            } else {
                c = {x * 4, 255 - x * 4, 128};
                if (y >= 60) {
                    alpha = 160;
                    // The format is premultiplied, so colours are scaled by alpha before they are
                    // stored: at x = 32, (128, 127, 128) becomes (80, 79, 80).
                    c = {c.r * alpha / 255, c.g * alpha / 255, c.b * alpha / 255};
                }
            }
            line[x * 4 + 0] = static_cast<uint8_t>(c.b);
            line[x * 4 + 1] = static_cast<uint8_t>(c.g);
            line[x * 4 + 2] = static_cast<uint8_t>(c.r);
            line[x * 4 + 3] = static_cast<uint8_t>(alpha);
        }
    }
    return chart;
}

// Centres of the patches, and opaque gradient pixels.
inline std::vector<std::pair<int, int>> chosenPixels(bool patchesOnly) {
    std::vector<std::pair<int, int>> points;
    // Index 5 gives (24, 24). The centre keeps a distance from the patch edges, so filters that
    // read close neighbours still see one colour there.
    for (int i = 0; i < 12; ++i) points.push_back({(i % 4) * 16 + 8, (i / 4) * 16 + 8});
    if (!patchesOnly) {
        // Row 52 is in the opaque part of the gradients, rows 48 to 59.
        for (int x : {0, 9, 21, 32, 47, 63}) points.push_back({x, 52});
    }
    return points;
}

inline Rgb pixelAt(const QImage& image, int x, int y) {
    // Colours come back as stored, so a translucent pixel gives its premultiplied values.
    const uint8_t* p = image.constScanLine(y) + x * 4;
    return {p[2], p[1], p[0]};
}

inline int alphaAt(const QImage& image, int x, int y) { return image.constScanLine(y)[x * 4 + 3]; }

inline QImage bgra(const platform::Image& image) {
    return image.pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The natural cubic spline through five points in double precision, truncated and clamped.
inline std::array<int, 256> referenceSpline(const std::array<double, 5>& x, const std::array<double, 5>& y) {
    std::array<double, 4> h{};
    for (int i = 0; i < 4; ++i) h[i] = x[i + 1] - x[i];
    // Three unknowns M1..M3, solved by Cramer's rule on the tridiagonal system.
    double a[3][3] = {{2 * (h[0] + h[1]), h[1], 0}, {h[1], 2 * (h[1] + h[2]), h[2]}, {0, h[2], 2 * (h[2] + h[3])}};
    double rhs[3];
    // Six times the change of slope at each inner knot. On a straight line both slopes are equal,
    // the right side is 0, and the spline becomes the line itself.
    for (int i = 1; i <= 3; ++i) rhs[i - 1] = 6 * (y[i + 1] - y[i]) / h[i] - 6 * (y[i] - y[i - 1]) / h[i - 1];
    auto det = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    // The first and last second derivatives stay 0, which is what makes the spline natural.
    double m[5] = {0, 0, 0, 0, 0};
    for (int col = 0; col < 3; ++col) {
        double t[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) t[r][c] = c == col ? rhs[r] : a[r][c];
        // Column col of the matrix is replaced by the right side. For rising x the diagonal
        // outweighs the rest of its row, so d is not 0.
        m[col + 1] = det(t) / d;
    }
    std::array<int, 256> table{};
    for (int k = 0; k < 256; ++k) {
        // Picks the segment. A knot belongs to the segment on its right: with knots 0, 64, 128,
        // 192, 255, k = 64 gives 1. The index stops at 3, so values beyond the last knot continue
        // the last segment.
        int i = 0;
        while (i < 3 && k >= x[i + 1]) ++i;
        const double x0 = x[i], x1 = x[i + 1], hi = h[i];
        const double v = m[i] * std::pow(x1 - k, 3) / (6 * hi) + m[i + 1] * std::pow(k - x0, 3) / (6 * hi) +
                         (y[i] / hi - m[i] * hi / 6) * (x1 - k) + (y[i + 1] / hi - m[i + 1] * hi / 6) * (k - x0);
        // The fraction is cut off before clamping: 121.9 becomes 121.
        table[k] = std::clamp(static_cast<int>(v), 0, 255);
    }
    return table;
}

}  // namespace filter_fixture
