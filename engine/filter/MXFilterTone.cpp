// The per-pixel tone filters (types 1 to 10).
#include <algorithm>

#include "engine/filter/FilterCanvas.h"
#include "engine/filter/MXFilter.h"
#include "engine/filter/ToneCurve.h"

namespace engine {
namespace {

// The shift divides by 256, the sum of the weights: full red alone gives 76, full green 149 and
// full blue 28.
inline int luma(const uint8_t* p) { return (77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8; }

// One table for all the two-tone filters, built at the first call.
const CurveTable& twoToneCurve() {
    static const CurveTable curve = ToneCurve::make({0, 70, 123, 187, 255}, {0, 33, 130, 238, 255});
    return curve;
}

}  // namespace

platform::Image MXFilter::filterGray(const platform::Image& picture) {
    FilterCanvas canvas(picture);
    canvas.forEachPixel([](uint8_t* p) { p[0] = p[1] = p[2] = static_cast<uint8_t>(luma(p)); });
    return canvas.picture();
}

platform::Image MXFilter::filterSepia(const platform::Image& picture) {
    FilterCanvas canvas(picture);
    canvas.forEachPixel([](uint8_t* p) {
        // Copies are needed because each output mixes all three inputs, and p is overwritten along
        // the way.
        const int r = p[2], g = p[1], b = p[0];
        // White would give 344 in red and 306 in green, so both need the limit. The blue weights
        // add up to 937, so blue stops at 238 and needs none.
        p[2] = static_cast<uint8_t>(std::min(255, (393 * r + 769 * g + 189 * b) / 1000));
        p[1] = static_cast<uint8_t>(std::min(255, (349 * r + 686 * g + 168 * b) / 1000));
        p[0] = static_cast<uint8_t>((272 * r + 534 * g + 131 * b) / 1000);
    });
    return canvas.picture();
}

platform::Image MXFilter::filterPortrait(const platform::Image& picture) {
    const CurveTable master = ToneCurve::make({0, 82, 128, 212, 255}, {0, 66, 122, 194, 255});
    const CurveTable red = ToneCurve::make({0, 86, 135, 189, 255}, {0, 44, 120, 191, 255});
    const CurveTable green = ToneCurve::make({0, 59, 130, 211, 255}, {58, 82, 138, 229, 255});
    const CurveTable blue = ToneCurve::make({0, 90, 128, 188, 255}, {0, 41, 132, 183, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        // The channel's own curve runs first, then the master curve.
        p[2] = master[red[p[2]]];
        p[1] = master[green[p[1]]];
        p[0] = master[blue[p[0]]];
    });
    return canvas.picture();
}

platform::Image MXFilter::filterRistretto(const platform::Image& picture) {
    const CurveTable all = ToneCurve::make({0, 89, 128, 163, 255}, {0, 2, 128, 235, 255});
    const CurveTable redFirst = ToneCurve::make({0, 58, 135, 220, 255}, {0, 56, 137, 243, 150});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        // The curves act on the colour channels before they are merged into one brightness; the
        // tint follows. A g of 255 ends at 229 red, 218 green and 184 blue.
        const int g = (77 * all[redFirst[p[2]]] + 150 * all[p[1]] + 29 * all[p[0]]) >> 8;
        p[2] = static_cast<uint8_t>((230 * g) >> 8);
        p[1] = static_cast<uint8_t>((219 * g) >> 8);
        p[0] = static_cast<uint8_t>((185 * g) >> 8);
    });
    return canvas.picture();
}

platform::Image MXFilter::filterTwoTone(const platform::Image& picture, const int window[3], int blueFactor) {
    const CurveTable& curve = twoToneCurve();
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        const int g = luma(p);
        // Maps brightness 0 to 255 onto the top k steps of the curve, from 255 - k up to 255. With
        // k = 160, black reads entry 95, g = 127 reads 95 + 80 = 175 and white reads 255. A window
        // must lie in 0 to 255 to keep the index inside the table; a smaller one gives a flatter,
        // brighter channel.
        auto read = [&](int k) { return curve[255 - k + (((g + 1) * k) >> 8)]; };
        const int red = read(window[0]);
        const int green = read(window[1]);
        const int blue = read(window[2]);
        p[2] = static_cast<uint8_t>((230 * red) >> 8);
        p[1] = static_cast<uint8_t>((219 * green) >> 8);
        p[0] = static_cast<uint8_t>((blueFactor * blue) >> 8);
    });
    return canvas.picture();
}

platform::Image MXFilter::filterPersimmon(const platform::Image& picture) {
    // Windows are in the order red, green, blue. The red one is so narrow that even black reads
    // entry 236.
    static const int window[3] = {19, 160, 196};
    return filterTwoTone(picture, window, 165);
}

platform::Image MXFilter::filterMango(const platform::Image& picture) {
    static const int window[3] = {48, 102, 207};
    return filterTwoTone(picture, window, 185);
}

platform::Image MXFilter::filterPiesco(const platform::Image& picture) {
    static const int window[3] = {25, 137, 153};
    return filterTwoTone(picture, window, 185);
}

platform::Image MXFilter::filterCalabaza(const platform::Image& picture) {
    static const int window[3] = {192, 126, 117};
    return filterTwoTone(picture, window, 185);
}

platform::Image MXFilter::filterOliva(const platform::Image& picture) {
    static const int window[3] = {129, 117, 166};
    return filterTwoTone(picture, window, 185);
}

platform::Image MXFilter::filterMercury(const platform::Image& picture) {
    static const int window[3] = {206, 182, 180};
    return filterTwoTone(picture, window, 185);
}

platform::Image MXFilter::filterBlacknWhite(const platform::Image& picture) {
    FilterCanvas canvas(picture);
    // Blue does not count. Red plus half of green can reach 382, hence the limit: 200 and 100 give
    // 250.
    canvas.forEachPixel([](uint8_t* p) { p[0] = p[1] = p[2] = static_cast<uint8_t>(std::min(255, p[2] + p[1] / 2)); });
    return canvas.picture();
}

}  // namespace engine
