// The curve and texture filters.
#include <algorithm>
#include <array>

#include "engine/filter/FilterCanvas.h"
#include "engine/filter/MXFilter.h"
#include "engine/filter/ToneCurve.h"

namespace engine {
namespace {

// The weights add up to 256, so the shift brings white back to exactly 255 and the result always
// fits a byte and a table index.
inline int luma(const uint8_t* p) { return (77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8; }
// Narrows without clamping: callers bring v into 0 to 255 first, or it wraps around.
inline uint8_t byte(int v) { return static_cast<uint8_t>(v); }

CurveTable curve(std::array<uint8_t, 5> xs, std::array<uint8_t, 5> ys) { return ToneCurve::make(xs, ys); }

// 128 + (i - 128) * 86765 / 45645, truncated toward zero and clamped.
const CurveTable& contrastTable() {
    // Built once, on first use, and shared from then on. The product 86765 * 128 is 11105920, so
    // 128 maps to itself, and the slope is about 1.9: 100 gives 128 - 53 = 75. Inputs up to 60 end
    // at 0 and inputs from 195 up at 255.
    static const CurveTable table = [] {
        CurveTable t{};
        for (int i = 0; i < 256; ++i) t[i] = byte(std::clamp(128 + (86765 * i - 11105920) / 45645, 0, 255));
        return t;
    }();
    return table;
}

void curveOnAll(FilterCanvas& canvas, const CurveTable& c) {
    canvas.forEachPixel([&](uint8_t* p) {
        p[0] = c[p[0]];
        p[1] = c[p[1]];
        p[2] = c[p[2]];
    });
}

QImage texture(const char* name, bool useThumb, const char* type = "png") {
    return MXFilter::loadTextureNamed(QString::fromLatin1(name), QString::fromLatin1(type), useThumb);
}

}  // namespace

// The shared curve runs first and the channel's own curve second, the reverse of filterVintage.
// Swapping the two lookups would change the colours. The texture goes on last, so the curves do
// not bend it.
platform::Image MXFilter::filterLomo(const platform::Image& picture, bool useThumb) {
    const CurveTable all = curve({0, 76, 128, 180, 255}, {0, 52, 136, 208, 255});
    const CurveTable red = curve({0, 76, 128, 190, 255}, {0, 52, 128, 194, 220});
    const CurveTable green = curve({0, 76, 128, 182, 255}, {0, 52, 136, 212, 255});
    const CurveTable blue = curve({0, 48, 128, 208, 255}, {0, 80, 128, 176, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        p[2] = red[all[p[2]]];
        p[1] = green[all[p[1]]];
        p[0] = blue[all[p[0]]];
    });
    canvas.overlay(texture("filter_lomo", useThumb), BlendMode::Normal, 0.5f);
    return canvas.picture();
}

platform::Image MXFilter::filterVintage(const platform::Image& picture, bool useThumb) {
    const CurveTable all = curve({0, 64, 128, 192, 255}, {0, 72, 152, 200, 255});
    // The red points start at 25 and the blue ones at 30, which lifts those shadows before the
    // shared curve sees them.
    const CurveTable red = curve({0, 64, 128, 192, 255}, {25, 79, 133, 186, 240});
    const CurveTable green = curve({0, 64, 128, 192, 255}, {0, 58, 110, 186, 255});
    const CurveTable blue = curve({0, 64, 128, 192, 255}, {30, 80, 130, 180, 230});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        p[2] = all[red[p[2]]];
        p[1] = all[green[p[1]]];
        p[0] = all[blue[p[0]]];
    });
    canvas.overlay(texture("filter_lomo", useThumb), BlendMode::Darken, 0.5f);
    return canvas.picture();
}

platform::Image MXFilter::filterCrossprocess(const platform::Image& picture, bool useThumb) {
    const CurveTable all = curve({0, 76, 128, 181, 255}, {0, 43, 132, 192, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        // Each channel is scaled before the shared curve. Red reaches at most 254 and green 219.
        // Blue is squeezed into 71 to 142: 0 gives (128 * 143) >> 8 = 71 and 255 gives (255 * 143)
        // >> 8 = 142.
        p[2] = all[(255 * p[2]) >> 8];
        p[1] = all[(220 * p[1]) >> 8];
        p[0] = all[((128 + 127 * p[0] / 255) * 143) >> 8];
    });
    canvas.overlay(texture("filter_crossprocess", useThumb), BlendMode::HardLight, 0.8f);
    return canvas.picture();
}

platform::Image MXFilter::filterHipster(const platform::Image& picture, bool useThumb) {
    const CurveTable all = curve({0, 72, 125, 165, 255}, {0, 39, 128, 207, 255});
    const CurveTable redFirst = curve({0, 54, 114, 188, 255}, {0, 79, 138, 196, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        p[2] = all[redFirst[p[2]]];
        p[1] = all[p[1]];
        p[0] = all[p[0]];
    });
    canvas.overlay(texture("filter_hipster_t1", useThumb), BlendMode::Normal, 0.5f);
    canvas.overlay(texture("filter_hipster_t2", useThumb), BlendMode::SoftLight, 1.0f);
    // The fade comes after both textures, so it acts on them too.
    applyFadeCurve(canvas);
    return canvas.picture();
}

platform::Image MXFilter::filterTangerine(const platform::Image& picture, bool useThumb) {
    const CurveTable tone = curve({0, 64, 125, 158, 255}, {0, 66, 128, 217, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        const int a = (p[0] + p[1] + p[2]) / 3;
        // Red can run past the table and needs the limit: an average of 198 gives 256, cut to 255.
        // Blue stops at 179 and needs none.
        const int red = std::min(255, (166 * a) >> 7);
        const int blue = (90 * a) >> 7;
        // Scaling after the curve sets the tint: a table value of 255 leaves 254 red, 183 green
        // and 99 blue.
        p[2] = byte((255 * tone[red]) >> 8);
        p[1] = byte((184 * tone[a]) >> 8);
        p[0] = byte((100 * tone[blue]) >> 8);
    });
    canvas.overlay(texture("filter_tangerine", useThumb), BlendMode::SoftLight, 1.0f);
    return canvas.picture();
}

platform::Image MXFilter::filterMemory(const platform::Image& picture, bool useThumb) {
    const CurveTable tone = curve({0, 63, 110, 148, 255}, {0, 77, 141, 214, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) { p[0] = p[1] = p[2] = tone[luma(p)]; });
    canvas.overlay(texture("filter_memory", useThumb), BlendMode::Multiply, 1.0f);
    return canvas.picture();
}

// Draws no texture, so the thumbnail flag has no effect here.
platform::Image MXFilter::filterNeon(const platform::Image& picture, bool) {
    const CurveTable all = curve({0, 44, 97, 160, 255}, {0, 63, 146, 230, 255});
    const CurveTable redFirst = curve({0, 30, 133, 197, 255}, {0, 76, 130, 197, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        p[2] = byte((63 * all[redFirst[p[2]]]) >> 6);
        p[1] = byte((234 * all[p[1]]) >> 8);
        p[0] = byte((203 * all[p[0]]) >> 8);
    });
    return canvas.picture();
}

platform::Image MXFilter::filterColorburn(const platform::Image& picture, bool) {
    const CurveTable& contrast = contrastTable();
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        static constexpr int kFactors[3] = {20224, 16128, 15104};  // blue, green, red
        for (int c = 0; c < 3; ++c) {
            const int k = contrast[p[c]];
            // A zero would divide by zero, so it goes straight to black. Small values push the
            // quotient past 255 and are held at 0: for blue, k = 79 gives 255 - 256. At k = 128
            // the results are 97 blue, 129 green and 137 red.
            p[c] = k == 0 ? 0 : byte(std::max(0, 255 - kFactors[c] / k));
        }
    });
    return canvas.picture();
}

platform::Image MXFilter::filterPropaganda(const platform::Image& picture, bool) {
    FilterCanvas canvas(picture);
    canvas.forEachPixel([](uint8_t* p) {
        const int e = 77 * p[2] + 150 * p[1] + 29 * p[0];
        // e is the brightness times 256, kept unshifted. 25856 is 101 * 256, so brightness 101 and
        // up turns white. The next test holds from 15360, which is 60 * 256, so 60 to 100 turns
        // orange and the rest black. White has to be tested first, since it passes the second test
        // as well.
        if (e >= 25856) {
            p[0] = p[1] = p[2] = 255;
        } else if ((e >> 10) > 14) {
            p[2] = 255;
            p[1] = 120;
            p[0] = 0;
        } else {
            p[0] = p[1] = p[2] = 0;
        }
    });
    return canvas.picture();
}

platform::Image MXFilter::filterNouvelle(const platform::Image& picture, bool useThumb) {
    const CurveTable tone = curve({0, 53, 102, 183, 255}, {0, 86, 150, 225, 255});
    FilterCanvas canvas(picture);
    // The texture goes on before the curve here, so the curve shapes the blended result and not
    // just the picture.
    canvas.overlay(texture("filter_legacy", useThumb), BlendMode::Multiply, 1.0f);
    curveOnAll(canvas, tone);
    return canvas.picture();
}

platform::Image MXFilter::filterEngagement(const platform::Image& picture, bool useThumb) {
    FilterCanvas canvas(picture);
    canvas.overlay(texture("filter_tone_t1", useThumb), BlendMode::Overlay, 0.48f);
    canvas.overlay(texture("filter_tone_t2", useThumb), BlendMode::Overlay, 1.0f);
    return canvas.picture();
}

platform::Image MXFilter::filterDecadence(const platform::Image& picture, bool useThumb) {
    // The picture is burnt onto the texture: the texture is the backdrop here.
    FilterCanvas input(picture);
    const QImage backdrop = texture("filter_decadence", useThumb, "jpg");
    if (backdrop.isNull() || input.bitmap().isNull()) {
        // Over a transparent backdrop the burn leaves the picture as it is.
        applyFadeCurve(input);
        return input.picture();
    }
    // Both pictures need the same size, because the alpha copy below reads the input at the
    // canvas's own x and y.
    const QImage stretchedBackdrop = TextureBlender::stretched(backdrop, input.bitmap().size());
    const QImage source = input.bitmap().convertToFormat(QImage::Format_ARGB32);
    FilterCanvas canvas(stretchedBackdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Keep the input's alpha: filters never change it.
    canvas.forEachPixelAt([&](uint8_t* p, int x, int y) { p[3] = input.bitmap().constScanLine(y)[x * 4 + 3]; });
    canvas.overlay(source, BlendMode::ColorBurn, 1.0f);
    applyFadeCurve(canvas);
    return canvas.picture();
}

platform::Image MXFilter::filterPop(const platform::Image& picture, bool useThumb) {
    const CurveTable all = curve({0, 71, 127, 168, 255}, {0, 51, 127, 207, 255});
    const CurveTable redFirst = curve({0, 41, 127, 171, 255}, {0, 105, 123, 199, 255});
    const CurveTable blueFirst = curve({0, 26, 130, 189, 255}, {0, 79, 128, 165, 255});
    FilterCanvas canvas(picture);
    // The contrast step runs before the channel curves, so inputs up to 60 reach them as 0 and
    // inputs from 195 as 255.
    curveOnAll(canvas, contrastTable());
    canvas.forEachPixel([&](uint8_t* p) {
        p[2] = all[redFirst[p[2]]];
        p[1] = all[p[1]];
        p[0] = all[blueFirst[p[0]]];
    });
    canvas.overlay(texture("filter_pop_t1", useThumb), BlendMode::SoftLight, 1.0f);
    canvas.overlay(texture("filter_pop_t2", useThumb), BlendMode::Multiply, 1.0f);
    return canvas.picture();
}

platform::Image MXFilter::filterScifipunk(const platform::Image& picture, bool useThumb) {
    const CurveTable tone = curve({0, 61, 127, 169, 255}, {0, 43, 128, 194, 255});
    FilterCanvas canvas(picture);
    curveOnAll(canvas, tone);
    canvas.overlay(texture("filter_sharbet", useThumb), BlendMode::Screen, 1.0f);
    return canvas.picture();
}

platform::Image MXFilter::filterWoodStock(const platform::Image& picture, bool useThumb) {
    const CurveTable tone = curve({0, 74, 137, 191, 255}, {0, 49, 115, 209, 255});
    FilterCanvas canvas(picture);
    canvas.forEachPixel([&](uint8_t* p) {
        // Shrinking the distance to 255 lifts the shadows and keeps white at 255. A 0 becomes 255
        // - 155 = 100 in red, 255 - 154 = 101 in green and 255 - 254 = 1 in blue, so blue hardly
        // moves and the shadows turn warm.
        p[2] = tone[255 - (((255 - p[2]) * 156) >> 8)];
        p[1] = tone[255 - (((255 - p[1]) * 155) >> 8)];
        p[0] = tone[255 - (((255 - p[0]) * 255) >> 8)];
    });
    canvas.overlay(texture("filter_sunset", useThumb), BlendMode::Screen, 1.0f);
    return canvas.picture();
}

}  // namespace engine
