/*
 * Fills a lookup strip by turning each cell position back into the colour it stands for, running
 * that colour through one look's rule and storing the result. An id picks a builder, the builder
 * prepares its curves or constants, and a shared loop applies the rule to the cells. The apricot
 * look is the exception: its finished strip is inflated from a resource and copied in. Builders
 * that depend on stored data fall back to the identity when that data can't be had, so the strip
 * still holds a usable table. No state is kept here between calls; the caller owns the strip.
 */
#include "engine/filter/QSImageFilterUtil.h"

#include <zlib.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/filter/LutCurveSet.h"
#include "platform/AppPaths.h"
#include "platform/Trace.h"

namespace engine {
namespace {

// Channels are plain ints so that a rule may hand back values outside 0..255; they are clamped
// only when the cell is written.
struct Rgb {
    int r;
    int g;
    int b;
};

// Clamps before narrowing, because a bare cast would wrap: 256 would become 0 and turn a highlight
// black.
inline uint8_t byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Writes every cell from the rule for its input colour.
template <typename Rule>
void fillStrip(PixelBuffer& strip, Rule rule) {
    // A strip smaller than 2048 x 64 is filled only as far as it reaches, and in a larger one the
    // cells beyond that area are left as they were.
    const int rows = std::min(strip.height(), QSImageFilterUtil::kStripHeight);
    const int columns = std::min(strip.width(), QSImageFilterUtil::kStripWidth);
    for (int y = 0; y < rows; ++y) {
        uint8_t* cell = strip.row(y);
        for (int x = 0; x < columns; ++x, cell += 4) {
            int r, g, b;
            QSImageFilterUtil::cellInput(x, y, r, g, b);
            const Rgb out = rule(r, g, b);
            // Bytes go blue, green, red, alpha, the same order the stored apricot strip uses, so
            // both kinds of table can be read alike.
            cell[0] = byte(out.b);
            cell[1] = byte(out.g);
            cell[2] = byte(out.r);
            cell[3] = 255;
        }
    }
}

// The stored curves, or false (and the identity in the strip) when they could not be read.
bool storedCurvesOrIdentity(PixelBuffer& strip, std::initializer_list<const uint8_t*> curves) {
    // One missing curve is enough to give up on the whole look, so a strip never mixes stored
    // channels with untouched ones. After false the caller must return at once, since the strip is
    // already complete and the null curve must not be indexed.
    for (const uint8_t* curve : curves) {
        if (curve) continue;
        MX_TRACE("stored curves missing: identity table");
        QSImageFilterUtil::makeFilterTableNormal(strip);
        return false;
    }
    return true;
}

// Each output channel depends only on the same input channel. Inputs reach at most 248 for red and
// 252 for green and blue, so the topmost curve entries aren't read here.
void fillFromCurveSet(PixelBuffer& strip, LutCurveSet::Set set) {
    const uint8_t* red = LutCurveSet::curve(set, 0);
    const uint8_t* green = LutCurveSet::curve(set, 1);
    const uint8_t* blue = LutCurveSet::curve(set, 2);
    if (!storedCurvesOrIdentity(strip, {red, green, blue})) return;
    fillStrip(strip, [&](int r, int g, int b) { return Rgb{red[r], green[g], blue[b]}; });
}

// The x values must rise strictly, or the spline code leaves the curve at its initial zeros. The
// sets in this file start at 0 and end at 255, which fills all 256 entries.
struct SplinePoints {
    float xs[5];
    float ys[5];
};

CurveTable spline(const SplinePoints& points) {
    CurveTable curve{};
    QSImageFilterUtil::makeSplineCurve(points.xs, points.ys, curve);
    return curve;
}

// Keeps colours near the dominant hue and turns the rest grey; dominant is 0 red or 2 blue.
Rgb colourPop(int r, int g, int b, bool blueDominant) {
    const int a = (r + g + b) / 3;
    const int top = blueDominant ? b : r;
    const int other = blueDominant ? r : g;
    const int third = blueDominant ? g : b;
    // A strict maximum is required, which also keeps the divisor top - lo above zero. Ties and
    // greys drop through to the plain average.
    if (top > other && top > third) {
        const int lo = std::min(other, third);
        const float d = static_cast<float>(std::max(other, third) - lo) / static_cast<float>(top - lo);
        if (d < 0.5f) {
            // The grey share grows with the square of the distance from the pure hue and reaches 1
            // just as d reaches 0.5, so there is no visible step at the limit. For (200, 80, 40)
            // with red dominant, d is 40/160 = 0.25, w is 0.25 and the average is 106, giving
            // (176, 86, 56).
            const float w = (2.0f * d) * (2.0f * d);
            auto mix = [&](int c) { return static_cast<int>(static_cast<float>(a) * w + static_cast<float>(c) * (1.0f - w)); };
            return {mix(r), mix(g), mix(b)};
        }
    }
    return {a, a, a};
}

// Limits on the hue scale of 512 units per 60 degrees. The fields depend on one another: fullLow
// is low + width, fullHigh is high - width, and the kept limits lie one unit inside low and high.
// Change them together, or the ramps will no longer run from 0 to full.
struct HueBand {
    int keptLow;
    int keptHigh;
    int fullLow;
    int fullHigh;
    int low;
    int high;
    int width;
};

Rgb hueBand(int r, int g, int b, const HueBand& band) {
    int h, s, l2;
    QSImageFilterUtil::rgbToHsl(r, g, b, h, s, l2);
    int saturation = 0;
    if (h >= band.keptLow && h <= band.keptHigh) {
        // Boosts saturation by 1.3 and caps it at 255: 100 becomes 130, while anything from 197 up
        // becomes 255.
        saturation = 13 * s > 2549 ? 255 : 13 * s / 10;
        // Fades linearly towards the band's edge. With low 640 and width 256, hue 768 keeps
        // 128/256, half of the boosted saturation.
        if (h < band.fullLow) saturation = saturation * (h - band.low) / band.width;
        if (h > band.fullHigh) saturation = saturation * (band.high - h) / band.width;
    }
    Rgb out{};
    // Hues outside the band arrive with saturation 0 and come out as a grey halfway between their
    // largest and smallest channel. A grey input carries hue -3072, which lies outside the bands
    // used here and is handled separately by the conversion.
    QSImageFilterUtil::hslToRgb(h, saturation, l2, out.r, out.g, out.b);
    return out;
}

}  // namespace

void QSImageFilterUtil::cellInput(int x, int y, int& r, int& g, int& b) {
    const int block = x / 32;
    const int position = x % 32;
    // Red runs backwards in odd blocks so that neighbouring cells across a block edge share the
    // same red: x = 31 and x = 32 both give 248, and only blue moves, from 0 to 4. Blending
    // between the two therefore doesn't mix opposite ends of the red range.
    r = 8 * ((block & 1) ? 31 - position : position);
    g = 4 * y;
    b = 4 * block;
}

std::unique_ptr<PixelBuffer> QSImageFilterUtil::createPixelBuffer(QSize size) {
    return std::make_unique<PixelBuffer>(size.width(), size.height());
}

void QSImageFilterUtil::makeFilterTable(PixelBuffer& strip, QSImageFilterType type) {
    using Builder = void (*)(PixelBuffer&);
    // The position in this list is the id minus 100001, so 100001 builds Amaro and 100022 builds
    // Canary. The order must stay in step with the name list below; inserting an entry in the
    // middle would shift the ids after it.
    static constexpr Builder kBuilders[] = {
        makeFilterTableAmaro,     makeFilterTableMayfair, makeFilterTableHudson,    makeFilterTableXProII,
        makeFilterTableWillow,    makeFilterTableSutra,   makeFilterTableWalden,    makeFilterTableBrannan,
        makeFilterTableNashville, makeFilterTableKelvin,  makeFilterTableHefe,      makeFilterTableApricot,
        makeFilterTableValencia,  makeFilterTableInkwell, makeFilterTable1977,      makeFilterTableLoFi,
        makeFilterTableRise,      makeFilterTableSierra,  makeFilterTableScarlet,   makeFilterTableAzure,
        makeFilterTableLime,      makeFilterTableCanary,
    };
    // The range test has to come before the subtraction: ids are unsigned, so a smaller one would
    // wrap to a huge index.
    if (type < kQSImageFilterFirst || type > kQSImageFilterLast) {
        makeFilterTableNormal(strip);
        return;
    }
    kBuilders[type - kQSImageFilterFirst](strip);
}

QString QSImageFilterUtil::filterNameWithType(QSImageFilterType type) {
    // Same order and length as the builder list, although the display names differ from the
    // builder names: index 0 is Amaro's table and reads CHARDONNAY.
    static const char* const kNames[] = {
        "CHARDONNAY", "FESTA",    "RIVERSIDE", "CROSS",   "VANILLA",    "GANGES",  "SUNSHINE", "NOSTALGIA",
        "HERMITAGE",  "MARMALADE", "TROPICAL", "APRICOT", "CALIFORNIA", "GELATIN", "DUNE 45",  "LOFI",
        "MORNING",    "NEVADA",   "SCARLET",   "AZURE",   "LIME",       "CANARY",
    };
    if (type < kQSImageFilterFirst || type > kQSImageFilterLast) return QStringLiteral("NONE");
    return QString::fromLatin1(kNames[type - kQSImageFilterFirst]);
}

void QSImageFilterUtil::makeFilterTableNormal(PixelBuffer& strip) {
    fillStrip(strip, [](int r, int g, int b) { return Rgb{r, g, b}; });
}

void QSImageFilterUtil::makeFilterTableAmaro(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Amaro); }
void QSImageFilterUtil::makeFilterTableHudson(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Hudson); }
void QSImageFilterUtil::makeFilterTableValencia(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Valencia); }
void QSImageFilterUtil::makeFilterTableXProII(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::XProII); }
void QSImageFilterUtil::makeFilterTableWalden(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Walden); }
void QSImageFilterUtil::makeFilterTableNashville(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Nashville); }
void QSImageFilterUtil::makeFilterTable1977(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Y1977); }
void QSImageFilterUtil::makeFilterTableHefe(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Hefe); }
void QSImageFilterUtil::makeFilterTableKelvin(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Kelvin); }
void QSImageFilterUtil::makeFilterTableLoFi(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::LoFi); }
void QSImageFilterUtil::makeFilterTableRise(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Rise); }
void QSImageFilterUtil::makeFilterTableSierra(PixelBuffer& strip) { fillFromCurveSet(strip, LutCurveSet::Sierra); }

void QSImageFilterUtil::makeFilterTableWillow(PixelBuffer& strip) {
    const uint8_t* red = LutCurveSet::curve(LutCurveSet::Willow, 0);
    const uint8_t* green = LutCurveSet::curve(LutCurveSet::Willow, 1);
    const uint8_t* blue = LutCurveSet::curve(LutCurveSet::Willow, 2);
    if (!storedCurvesOrIdentity(strip, {red, green, blue})) return;
    fillStrip(strip, [&](int r, int g, int b) {
        // All three curves are read at the average, so the input's own hue is lost and the
        // differences between the curves supply the tint.
        const int a = (r + g + b) / 3;
        return Rgb{red[a], green[a], blue[a]};
    });
}

void QSImageFilterUtil::makeFilterTableInkwell(PixelBuffer& strip) {
    const uint8_t* grey = LutCurveSet::greyCurve();
    if (!storedCurvesOrIdentity(strip, {grey})) return;
    fillStrip(strip, [&](int r, int g, int b) {
        // One curve value serves all three channels, which makes the result a neutral grey.
        const int v = grey[(r + g + b) / 3];
        return Rgb{v, v, v};
    });
}

void QSImageFilterUtil::makeFilterTableMayfair(PixelBuffer& strip) {
    const CurveTable red = spline({{0, 65, 147, 195, 255}, {30, 46, 197, 224, 243}});
    const CurveTable green = spline({{0, 82, 155, 209, 255}, {15, 97, 204, 218, 231}});
    const CurveTable blue = spline({{0, 66, 135, 192, 255}, {15, 88, 186, 214, 228}});
    fillStrip(strip, [&](int r, int g, int b) { return Rgb{red[r], green[g], blue[b]}; });
}

void QSImageFilterUtil::makeFilterTableSutra(PixelBuffer& strip) {
    const CurveTable red = spline({{0, 53, 119, 215, 255}, {0, 54, 128, 215, 238}});
    const CurveTable green = spline({{0, 63, 121, 195, 255}, {0, 49, 112, 176, 228}});
    const CurveTable blue = spline({{0, 47, 158, 184, 255}, {0, 52, 132, 148, 221}});
    fillStrip(strip, [&](int r, int g, int b) {
        const int a = (r + g + b) / 3;
        // Mixes after the curve: a quarter average, three quarters curve value. An average of 100
        // and a curve value of 128 give (2500 + 9600) / 100 = 121.
        return Rgb{(25 * a + 75 * red[r]) / 100, (25 * a + 75 * green[g]) / 100, (25 * a + 75 * blue[b]) / 100};
    });
}

void QSImageFilterUtil::makeFilterTableBrannan(PixelBuffer& strip) {
    const CurveTable red = spline({{0, 51, 123, 203, 255}, {35, 52, 152, 249, 255}});
    const CurveTable green = spline({{0, 67, 123, 191, 255}, {0, 44, 153, 226, 252}});
    const CurveTable blue = spline({{0, 67, 131, 199, 255}, {32, 65, 148, 203, 238}});
    fillStrip(strip, [&](int r, int g, int b) {
        const int a = (r + g + b) / 3;
        // Here the mix comes before the curve, so the curve sees a partly desaturated input: a red
        // of 200 with average 100 reads entry 162. The weights add up to 100, which keeps the
        // index within the table.
        return Rgb{red[(62 * r + 38 * a) / 100], green[(62 * g + 38 * a) / 100], blue[(62 * b + 38 * a) / 100]};
    });
}

void QSImageFilterUtil::makeFilterTableScarlet(PixelBuffer& strip) {
    fillStrip(strip, [](int r, int g, int b) { return colourPop(r, g, b, false); });
}

void QSImageFilterUtil::makeFilterTableAzure(PixelBuffer& strip) {
    fillStrip(strip, [](int r, int g, int b) { return colourPop(r, g, b, true); });
}

void QSImageFilterUtil::makeFilterTableLime(PixelBuffer& strip) {
    // Centred on green at hue 1024: full strength from 896 to 1152, fading out over 256 units on
    // either side.
    static constexpr HueBand kBand{641, 1407, 896, 1152, 640, 1408, 256};
    fillStrip(strip, [](int r, int g, int b) { return hueBand(r, g, b, kBand); });
}

void QSImageFilterUtil::makeFilterTableCanary(PixelBuffer& strip) {
    // Centred on yellow at hue 512, with ramps half as wide as the green band's.
    static constexpr HueBand kBand{321, 703, 448, 576, 320, 704, 128};
    fillStrip(strip, [](int r, int g, int b) { return hueBand(r, g, b, kBand); });
}

void QSImageFilterUtil::makeFilterTableApricot(PixelBuffer& strip) {
    // The resource holds a finished strip with tight 8192-byte rows; inflate it aside and copy
    // it row by row, so a failed or short inflation never leaves a half-written table.
    QFile file(platform::AppPaths::resource(kApricotResource));
    if (!file.open(QIODevice::ReadOnly)) {
        MX_TRACE("missing table resource %s: identity table", qPrintable(file.fileName()));
        makeFilterTableNormal(strip);
        return;
    }
    const QByteArray packed = file.readAll();
    // 2048 x 4 x 64 = 524288 bytes, the exact size a valid resource must inflate to.
    constexpr uLongf kTightBytes = kStripWidth * 4 * kStripHeight;
    std::vector<uint8_t> inflated(kTightBytes);
    uLongf inflatedLength = kTightBytes;
    const int status = uncompress(inflated.data(), &inflatedLength,
                                  reinterpret_cast<const Bytef*>(packed.constData()), static_cast<uLong>(packed.size()));
    // The length goes in as the buffer's capacity and comes back as the bytes produced. A stream
    // that is too long fails with a status, but a short one can still report success, hence the
    // separate length test. The strip's size matters as well, because the copy below writes full
    // rows without clipping.
    if (status != Z_OK || inflatedLength != kTightBytes || strip.width() < kStripWidth ||
        strip.height() < kStripHeight) {
        MX_TRACE("table resource did not inflate (%d, %lu bytes): identity table", status,
                 static_cast<unsigned long>(inflatedLength));
        makeFilterTableNormal(strip);
        return;
    }
    for (int y = 0; y < kStripHeight; ++y) std::memcpy(strip.row(y), inflated.data() + y * kStripWidth * 4, kStripWidth * 4);
}

void QSImageFilterUtil::makeSplineCurve(const float xs[5], const float ys[5], CurveTable& curve) {
    ToneCurve::makeSplineCurve(xs, ys, curve);
}

void QSImageFilterUtil::rgbToHsl(int r, int g, int b, int& h, int& s, int& l2) {
    int hi, lo, d, offset;
    // Equal channels are settled by the order of the branches: red = green lands in the green
    // branch at hue 512, green = blue in the last one at 1536, red = blue there too at 2560.
    if (r > g && r > b) {
        hi = r;
        d = g - b;
        // Reds leaning towards blue count down from 3072 instead of going negative, which keeps
        // real hues apart from the grey marker.
        offset = d >= 0 ? 0 : 3072;
        lo = d >= 0 ? b : g;
    } else if (g >= r && g > b) {
        hi = g;
        d = b - r;
        offset = 1024;
        lo = std::min(r, b);
    } else {
        hi = b;
        d = r - g;
        offset = 2048;
        lo = std::min(r, g);
    }
    l2 = hi + lo;
    // Greys must leave here, since hi - lo divides below and black or white would make the
    // saturation divisor zero as well.
    if (hi - lo < 1) {
        h = -3072;
        s = 0;
        return;
    }
    // For (200, 100, 50) the hue is 50 * 512 / 150 = 170, the doubled lightness 250 and the
    // saturation 150 * 255 / 250 = 153.
    h = offset + (d * 512) / (hi - lo);
    s = (hi - lo) * 255 / (l2 < 256 ? l2 : 510 - l2);
}

void QSImageFilterUtil::hslToRgb(int h, int s, int l2, int& r, int& g, int& b) {
    if (h == -3072) {
        r = g = b = l2 >> 1;
        return;
    }
    const int turned = h >= 3072 ? h - 3072 : (h < 0 ? h + 3072 : h);
    const int sector = turned >> 9;
    const int f = h & 511;
    // This is 255 times the gap between the largest and smallest channel, undoing the division
    // made when saturation was computed.
    const long c = static_cast<long>(s) * (l2 < 256 ? l2 : 510 - l2);
    const int lo = static_cast<int>((l2 - c / 255) >> 1);
    const int hi = static_cast<int>(c / 255 + lo);
    // The shift by 17 divides by 131072 in place of 255 * 512 = 130560, so middle channels may
    // come back slightly low. Hue 170, saturation 153, lightness 250 give lo 50, hi 200 and rise
    // 99, where the colour began with 100.
    const int rise = static_cast<int>(lo + ((c * f) >> 17));
    const int fall = static_cast<int>(lo + (((512 - f) * c) >> 17));
    switch (sector) {
        case 0: r = hi; g = rise; b = lo; break;
        case 1: r = fall; g = hi; b = lo; break;
        case 2: r = lo; g = hi; b = rise; break;
        case 3: r = lo; g = fall; b = hi; break;
        case 4: r = rise; g = lo; b = hi; break;
        default: r = hi; g = lo; b = fall; break;
    }
}

}  // namespace engine
