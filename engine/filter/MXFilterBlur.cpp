// The filters that blur or add grain.
#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "engine/filter/FilterCanvas.h"
#include "engine/filter/MXFilter.h"
#include "engine/filter/ToneCurve.h"
#include "platform/Trace.h"

namespace engine {
namespace {

// Keeps the low eight bits, so a value above 255 wraps; callers limit their values first.
inline uint8_t byte(int v) { return static_cast<uint8_t>(v); }

// A box-blurred copy of the canvas; large pictures are blurred at a working width of 480 so
// the blur's reach follows the picture's size.
cv::Mat blurredCopy(FilterCanvas& canvas, int largeAperture) {
    // Wraps the canvas's own bytes without copying; the blur goes into a separate matrix, leaving
    // the canvas sharp for mixing.
    cv::Mat view(canvas.height(), canvas.width(), CV_8UC4, canvas.bytes(), canvas.bytesPerRow());
    cv::Mat blurred;
    if (std::max(canvas.width(), canvas.height()) >= 481) {
        // The width becomes 480 in either orientation: 960 x 640 works at 480 x 320, while 300 x
        // 900 is enlarged to 480 x 1440. The lower limit of 1 keeps very flat pictures from
        // getting a height of 0.
        const int workHeight = std::max(1, canvas.height() * 480 / canvas.width());
        cv::Mat work;
        cv::resize(view, work, cv::Size(480, workHeight), 0, 0, cv::INTER_LINEAR);
        cv::blur(work, work, cv::Size(largeAperture, largeAperture), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::resize(work, blurred, view.size(), 0, 0, cv::INTER_LINEAR);
    } else {
        // Small pictures use a fixed 5 x 5 box, whatever largeAperture says.
        cv::blur(view, blurred, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    }
    return blurred;
}

// Runs mix(pixel, blurredPixel, x, y) over the canvas; a failed allocation inside OpenCV gives
// the picture back unfiltered instead of an exception.
template <typename Mix>
platform::Image blurAndMix(const platform::Image& picture, int largeAperture, Mix mix) {
    FilterCanvas canvas(picture);
    // Leaves before blurredCopy, which divides by the width.
    if (canvas.width() == 0 || canvas.height() == 0) return canvas.picture();
    try {
        const cv::Mat blurred = blurredCopy(canvas, largeAperture);
        canvas.forEachPixelAt([&](uint8_t* p, int x, int y) { mix(p, blurred.ptr<uint8_t>(y) + x * 4, x, y); });
    } catch (const std::exception& error) {
        MX_TRACE("blur failed: %s", error.what());
        // Starts again from the input, so nothing written to the first canvas shows.
        return FilterCanvas(picture).picture();
    }
    return canvas.picture();
}

// 0 inside the inner circle, 255 outside the outer one, a linear ramp of F between.
int radialWeight(long f, long inner2, long outer2) {
    if (f > outer2) return 255;
    if (f < inner2) return 0;
    if (outer2 == inner2) return 0;  // pictures under 2 px: no ramp to divide by
    return static_cast<int>(255 * (f - inner2) / (outer2 - inner2));
}

// Grain rows 0..3: 4i/10, 8i/10, 12i/10 and 16i/10, capped at 255.
std::vector<uint8_t> grainTable() {
    std::vector<uint8_t> table(4 * 256);
    for (int row = 0; row < 4; ++row) {
        // The cap matters in the higher rows: i = 200 in row 3 gives 320, which byte() would wrap
        // to 64.
        for (int i = 0; i < 256; ++i) table[row * 256 + i] = byte(std::min(255, 4 * (row + 1) * i / 10));
    }
    return table;
}

}  // namespace

platform::Image MXFilter::filterBlur(const platform::Image& picture, bool) {
    const CurveTable red = ToneCurve::make({0, 84, 128, 222, 255}, {0, 53, 130, 247, 255});
    const CurveTable green = ToneCurve::make({0, 64, 128, 192, 255}, {49, 101, 152, 204, 255});
    // The radii are needed before blurAndMix builds its canvas, so the size is taken from the same
    // upright pixels.
    const QSize size = picture.uprightPixels().size();
    const long outer = std::min(size.width() / 2, size.height() / 2);
    const long inner = outer / 2;
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    return blurAndMix(picture, 7, [&](uint8_t* p, const uint8_t* b, int x, int y) {
        const long dx = x - halfWidth;
        const long dy = y - halfHeight;
        const int w = radialWeight(dx * dx + dy * dy, inner * inner, outer * outer);
        int mixed[3];
        // The weights add up to 255 but the shift divides by 256, so results stay within 0..254
        // and are valid curve indices.
        for (int c = 0; c < 3; ++c) mixed[c] = (w * b[c] + (255 - w) * p[c]) >> 8;
        p[2] = red[mixed[2]];
        p[1] = green[mixed[1]];
        p[0] = byte(mixed[0]);
    });
}

platform::Image MXFilter::filterAncient(const platform::Image& picture, bool) {
    const CurveTable all = ToneCurve::make({0, 71, 123, 178, 255}, {0, 63, 123, 207, 255});
    const CurveTable redFirst = ToneCurve::make({0, 40, 104, 184, 255}, {0, 104, 143, 201, 255});
    return blurAndMix(picture, 5, [&](uint8_t* p, const uint8_t* b, int, int) {
        int screened[3];
        // Screens the sharp pixel with its blurred copy, which brightens: 100 with 200 gives 255 -
        // (155 * 55 >> 8) = 222.
        for (int c = 0; c < 3; ++c) screened[c] = 255 - (((255 - p[c]) * (255 - b[c])) >> 8);
        // The grey weights add up to 256, so g cannot pass 255. Red goes through its own curve
        // before the shared one.
        const int g = (77 * all[redFirst[screened[2]]] + 150 * all[screened[1]] + 29 * all[screened[0]]) >> 8;
        // The switch at 100 prevents a wrap: g = 100 gives 254, but 101 would give 256.
        p[2] = byte(g <= 100 ? 201 * g / 79 : 255);
        p[1] = byte(g);
        p[0] = byte(56 * g / 79);
    });
}

platform::Image MXFilter::filterRefugee(const platform::Image& picture, bool) {
    const CurveTable tone = ToneCurve::make({0, 67, 127, 171, 255}, {0, 51, 128, 196, 255});
    FilterCanvas canvas(picture);
    const int width = canvas.width();
    // Must come before the offsets are drawn, as they are taken modulo the width.
    if (width == 0 || canvas.height() == 0) return canvas.picture();
    const std::vector<uint8_t> grain = grainTable();
    // Twice the width, because a row starts reading at an offset of up to width - 1 and goes on
    // for width entries. Each row thus gets a shifted piece of one random line instead of fresh
    // numbers per pixel.
    std::vector<uint8_t> choices(2 * static_cast<size_t>(width));
    for (uint8_t& choice : choices) choice = static_cast<uint8_t>(nextRandom() & 3);
    std::vector<int> offsets(canvas.height());
    // Drawn after the choices and before the pixel loop, so a fixed random source gives the same
    // grain however the rows are divided.
    for (int& offset : offsets) offset = static_cast<int>(nextRandom() % static_cast<uint32_t>(width));
    canvas.forEachPixelAt([&](uint8_t* p, int x, int y) {
        const uint8_t* row = grain.data() + choices[offsets[y] + x] * 256;
        for (int c = 0; c < 3; ++c) {
            const int value = p[c];
            const int v = row[value];
            // An overlay blend of the value with its grain level, averaged with the value below.
            // For 100, row 0 gives 40, then 31, and looks up tone[65]; row 3 gives 160, then 125,
            // and looks up tone[112].
            const int o = value >= 128 ? 255 - (((255 - value) * (255 - v)) >> 7) : (value * v) >> 7;
            p[c] = tone[(value + std::clamp(o, 0, 255)) >> 1];
        }
    });
    return canvas.picture();
}

}  // namespace engine
