/*
 * Recomputes by hand what each colour filter should do to a single pixel and compares that with
 * the real output. Uniform textures are written to a temporary folder that becomes the resources
 * path, so a texture blend depends only on the pixel's colour. The reference side chains tone
 * curves, integer channel arithmetic and blend formulas per filter type, and the table test runs
 * it over a colour chart with the random source fixed at 0. The remaining tests cover missing and
 * thumbnail textures, blur, grain, very small and empty pictures, and the choice of filter by type
 * number.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <map>

#include "FilterFixture.h"
#include "tests/support/TempDir.h"
#include "engine/filter/MXFilter.h"
#include "engine/filter/ToneCurve.h"
#include "platform/AppPaths.h"

using namespace engine;
using namespace filter_fixture;

namespace {

// Uniform test textures, so each blend step can be worked out by hand from the W3C formulas.
const std::map<QString, Rgb>& textureColours() {
    static const std::map<QString, Rgb> colours = {
        {"filter_lomo", {180, 90, 40}},        {"filter_crossprocess", {200, 160, 60}},
        {"filter_hipster_t1", {230, 200, 150}}, {"filter_hipster_t2", {90, 110, 160}},
        {"filter_tangerine", {220, 140, 60}},  {"filter_memory", {240, 220, 190}},
        {"filter_legacy", {200, 170, 140}},    {"filter_tone_t1", {160, 100, 80}},
        {"filter_tone_t2", {90, 130, 170}},    {"filter_decadence", {230, 190, 150}},
        {"filter_pop_t1", {180, 80, 140}},     {"filter_pop_t2", {210, 230, 250}},
        {"filter_sharbet", {60, 20, 90}},      {"filter_sunset", {100, 50, 20}},
    };
    return colours;
}

void writeTexture(const QString& folder, const QString& file, Rgb colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(colour.r, colour.g, colour.b));
    // A fatal assertion needs a function returning void, so it sits here and not in the
    // constructor that calls this. On failure it leaves only this helper, and the caller goes on
    // to the next texture.
    ASSERT_TRUE(image.save(folder + "/" + file, file.endsWith(".jpg") ? "JPG" : "PNG", 100));
}

// A resources folder holding the uniform textures (thumb variants optionally of another colour).
class TextureFolder {
public:
    explicit TextureFolder(bool withTextures = true, Rgb thumbShift = {0, 0, 0}) {
        QDir().mkpath(dir_.path() + "/filters");
        if (withTextures) {
            for (const auto& [name, colour] : textureColours()) {
                const QString type = name == "filter_decadence" ? ".jpg" : ".png";
                writeTexture(dir_.path() + "/filters", name + type, colour);
                // XOR keeps each channel within 0 to 255 and a shift of 0 leaves the colour alone.
                // With 0x40 every channel moves by 64: 180 becomes 244 and 90 becomes 26.
                const Rgb thumb{colour.r ^ thumbShift.r, colour.g ^ thumbShift.g, colour.b ^ thumbShift.b};
                writeTexture(dir_.path() + "/filters", "thumb_" + name + type, thumb);
            }
        }
        // The old path is read before it is replaced, so the destructor can put it back. Two of
        // these objects must therefore end in the reverse order of their creation.
        previous_ = platform::AppPaths::resources();
        platform::AppPaths::setResources(dir_.path());
    }
    ~TextureFolder() { platform::AppPaths::setResources(previous_); }

    // The colour as stored (the JPEG texture need not keep it exactly).
    Rgb stored(const QString& name) const {
        const QString type = name == "filter_decadence" ? "jpg" : "png";
        // Looked up through the current resources path, so this works only while this folder is
        // the one in place. One pixel is enough because the texture is uniform.
        const QImage image = MXFilter::loadTextureNamed(name, type, false);
        return pixelAt(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), 1, 1);
    }

private:
    testing_support::TempDir dir_;
    QString previous_;
};

// ---- reference arithmetic, written from the filter rules ----

using Channels = std::array<int, 3>;  // r, g, b

// b is the backdrop and s the source, both from 0 to 1. Opacity is left to the caller.
double blendChannel(const char* mode, double b, double s) {
    const std::string m = mode;
    auto multiply = [](double x, double y) { return x * y; };
    auto screen = [](double x, double y) { return x + y - x * y; };
    auto hard = [&](double x, double y) { return y <= 0.5 ? multiply(x, 2 * y) : screen(x, 2 * y - 1); };
    if (m == "normal") return s;
    if (m == "multiply") return multiply(b, s);
    if (m == "screen") return screen(b, s);
    // Overlay is hard light with the two layers swapped, so here the backdrop decides between
    // multiply and screen.
    if (m == "overlay") return hard(s, b);
    if (m == "darken") return std::min(b, s);
    if (m == "hardlight") return hard(b, s);
    // The white backdrop is tested first, so it stays white even under a black source; the second
    // test then keeps s = 0 out of the division. For b = 0.8 and s = 0.5 the result is 1 - 0.4 =
    // 0.6, while b = 0.2 would give 1.6 and is capped, ending at 0.
    if (m == "colorburn") return b >= 1 ? 1 : (s <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s));
    if (m == "softlight") {
        if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
        // The two pieces meet at b = 0.25, where both give 0.5.
        const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return b + (2 * s - 1) * (d - b);
    }
    // The failure is recorded without leaving the function, which still has to return a value.
    ADD_FAILURE() << "unknown mode " << mode;
    return b;
}

Channels overlay(Channels c, Rgb texture, const char* mode, double opacity) {
    const int t[3] = {texture.r, texture.g, texture.b};
    for (int i = 0; i < 3; ++i) {
        const double b = c[i] / 255.0;
        const double mixed = (1 - opacity) * b + opacity * blendChannel(mode, b, t[i] / 255.0);
        // Each layer is rounded back to whole levels before the next one, so chained overlays can
        // add up rounding differences. At opacity 0.5 in normal mode, 100 under a texture of 180
        // gives 140.
        c[i] = static_cast<int>(std::lround(mixed * 255));
    }
    return c;
}

CurveTable curve(std::array<uint8_t, 5> x, std::array<uint8_t, 5> y) { return ToneCurve::make(x, y); }
// The weights add up to 256, so white stays 255 after the shift. For (200, 100, 50) the sum is
// 31850, which gives 124.
int lumaOf(const Channels& c) { return (77 * c[0] + 150 * c[1] + 29 * c[2]) >> 8; }
Channels allThrough(Channels c, const CurveTable& t) { return {t[c[0]], t[c[1]], t[c[2]]}; }
Channels fade(Channels c) { return allThrough(c, ToneCurve::fadeTable()); }
// 11105920 is 86765 * 128, so 128 maps to itself and other levels move away from it at a slope of
// about 1.9. Levels up to 60 end at 0 and those from 195 at 255.
int contrast(int i) { return std::clamp(128 + (86765 * i - 11105920) / 45645, 0, 255); }

Channels twoTone(Channels c, int kr, int kg, int kb, int m) {
    const CurveTable t = curve({0, 70, 123, 187, 255}, {0, 33, 130, 238, 255});
    const int g = lumaOf(c);
    // Maps luma 0 to 255 onto the table range from 255 - k to 255, so a larger k lets a channel go
    // darker. With k = 19 black reads entry 236, and with k = 160 entry 95.
    auto read = [&](int k) { return int(t[255 - k + (((g + 1) * k) >> 8)]); };
    // The factors over 256 set each channel's ceiling and so the tint of the highlights; m does
    // this for blue.
    return {(230 * read(kr)) >> 8, (219 * read(kg)) >> 8, (m * read(kb)) >> 8};
}

// The expected colour of an opaque pixel inside a uniform patch, and the tolerance in levels.
struct Expectation {
    Channels colour;
    // Zero where the rule uses integer arithmetic alone, and 1 or 2 where a texture is blended in
    // floating point and rounded.
    int tolerance;
};

// Works from one colour alone, so for types 13 and 19 it holds only well inside a uniform patch.
// The textures object has to be the active folder, since its colours are read back here.
Expectation expected(MXFilterType type, Channels c, const TextureFolder& textures) {
    auto tex = [&](const char* name) { return textures.stored(name); };
    const auto [r, g, b] = c;
    switch (type) {
        case 1: { const int v = lumaOf(c); return {{v, v, v}, 0}; }
        // The weights for red and green add up to more than 1000, so those channels need the cap.
        // Blue adds up to 937 and reaches 238 at most.
        case 2:
            return {{std::min(255, (393 * r + 769 * g + 189 * b) / 1000), std::min(255, (349 * r + 686 * g + 168 * b) / 1000),
                     (272 * r + 534 * g + 131 * b) / 1000}, 0};
        // Each channel passes its own curve first and the shared curve m second. The green curve
        // starts at 58, so black is lifted in green before m is applied.
        case 3: {
            const auto m = curve({0, 82, 128, 212, 255}, {0, 66, 122, 194, 255});
            const auto cr = curve({0, 86, 135, 189, 255}, {0, 44, 120, 191, 255});
            const auto cg = curve({0, 59, 130, 211, 255}, {58, 82, 138, 229, 255});
            const auto cb = curve({0, 90, 128, 188, 255}, {0, 41, 132, 183, 255});
            return {{m[cr[r]], m[cg[g]], m[cb[b]]}, 0};
        }
        case 4: {
            const auto a = curve({0, 89, 128, 163, 255}, {0, 2, 128, 235, 255});
            // The last control point drops to 150, so the strongest reds count as darker than
            // those near 220 before the grey is formed.
            const auto q = curve({0, 58, 135, 220, 255}, {0, 56, 137, 243, 150});
            const int grey = (77 * a[q[r]] + 150 * a[g] + 29 * a[b]) >> 8;
            return {{(230 * grey) >> 8, (219 * grey) >> 8, (185 * grey) >> 8}, 0};
        }
        // Types 5 to 10 share one rule and differ in how dark each channel may go. Type 5 also has
        // a lower blue ceiling, 165 against 185.
        case 5: return {twoTone(c, 19, 160, 196, 165), 0};
        case 6: return {twoTone(c, 48, 102, 207, 185), 0};
        case 7: return {twoTone(c, 25, 137, 153, 185), 0};
        case 8: return {twoTone(c, 192, 126, 117, 185), 0};
        case 9: return {twoTone(c, 129, 117, 166, 185), 0};
        case 10: return {twoTone(c, 206, 182, 180, 185), 0};
        case 11: {
            const auto l0 = curve({0, 76, 128, 180, 255}, {0, 52, 136, 208, 255});
            const auto l1 = curve({0, 76, 128, 190, 255}, {0, 52, 128, 194, 220});
            const auto l2 = curve({0, 76, 128, 182, 255}, {0, 52, 136, 212, 255});
            const auto l3 = curve({0, 48, 128, 208, 255}, {0, 80, 128, 176, 255});
            // The shared curve l0 comes first and the channel's own curve second, the opposite
            // order to type 12.
            return {overlay({l1[l0[r]], l2[l0[g]], l3[l0[b]]}, tex("filter_lomo"), "normal", 0.5), 1};
        }
        case 12: {
            const auto v0 = curve({0, 64, 128, 192, 255}, {0, 72, 152, 200, 255});
            const auto v1 = curve({0, 64, 128, 192, 255}, {25, 79, 133, 186, 240});
            const auto v2 = curve({0, 64, 128, 192, 255}, {0, 58, 110, 186, 255});
            const auto v3 = curve({0, 64, 128, 192, 255}, {30, 80, 130, 180, 230});
            // Darken acts only where the texture is the darker layer, and half opacity takes it
            // halfway: red 200 over the texture's 180 becomes 190, while red 100 stays.
            return {overlay({v0[v1[r]], v0[v2[g]], v0[v3[b]]}, tex("filter_lomo"), "darken", 0.5), 1};
        }
        case 13: {
            // Inside a uniform patch the blurred copy equals the patch, whatever the weight.
            const auto b1 = curve({0, 84, 128, 222, 255}, {0, 53, 130, 247, 255});
            const auto b2 = curve({0, 64, 128, 192, 255}, {49, 101, 152, 204, 255});
            // The multiplication by 255 / 256 takes one level off any value above 0, so white
            // enters the curves as 254. Blue has no curve.
            return {{b1[(255 * r) >> 8], b2[(255 * g) >> 8], (255 * b) >> 8}, 0};
        }
        case 14: {
            const auto x0 = curve({0, 76, 128, 181, 255}, {0, 43, 132, 192, 255});
            // Blue is first squeezed into 128 to 255 and then scaled by 143 / 256, so it enters
            // the curve between 71 and 142 whatever the input.
            const Channels pre{(255 * r) >> 8, (220 * g) >> 8, ((128 + 127 * b / 255) * 143) >> 8};
            return {overlay(allThrough(pre, x0), tex("filter_crossprocess"), "hardlight", 0.8), 1};
        }
        case 15: {
            const auto h0 = curve({0, 72, 125, 165, 255}, {0, 39, 128, 207, 255});
            const auto h1 = curve({0, 54, 114, 188, 255}, {0, 79, 138, 196, 255});
            // Red alone passes h1 before the shared curve. The fade has to come last, after both
            // textures, because it applies to the blended colour.
            Channels v{h0[h1[r]], h0[g], h0[b]};
            v = overlay(v, tex("filter_hipster_t1"), "normal", 0.5);
            v = overlay(v, tex("filter_hipster_t2"), "softlight", 1.0);
            return {fade(v), 2};
        }
        case 16: {
            const auto t0 = curve({0, 64, 125, 158, 255}, {0, 66, 128, 217, 255});
            const int a = (r + g + b) / 3;
            // Uses the plain average, not the weighted luma. Only the red index can pass the end
            // of the table, as an average of 200 gives 259, so only red is capped; the blue index
            // stops at 179.
            const Channels v{(255 * t0[std::min(255, (166 * a) >> 7)]) >> 8, (184 * t0[a]) >> 8, (100 * t0[(90 * a) >> 7]) >> 8};
            return {overlay(v, tex("filter_tangerine"), "softlight", 1.0), 1};
        }
        case 17: {
            const auto m0 = curve({0, 63, 110, 148, 255}, {0, 77, 141, 214, 255});
            const int v = m0[lumaOf(c)];
            // Multiply can only darken, so the neutral grey takes its tint from the texture.
            return {overlay({v, v, v}, tex("filter_memory"), "multiply", 1.0), 1};
        }
        case 18: {
            const auto n0 = curve({0, 44, 97, 160, 255}, {0, 63, 146, 230, 255});
            const auto n1 = curve({0, 30, 133, 197, 255}, {0, 76, 130, 197, 255});
            // These factors bring the ceilings to 251 for red, 233 for green and 202 for blue.
            return {{(63 * n0[n1[r]]) >> 6, (234 * n0[g]) >> 8, (203 * n0[b]) >> 8}, 0};
        }
        case 19: {
            const auto a = curve({0, 71, 123, 178, 255}, {0, 63, 123, 207, 255});
            const auto q = curve({0, 40, 104, 184, 255}, {0, 104, 143, 201, 255});
            Channels s;
            // This is the channel screened with itself, which brightens it: 200 becomes 255 -
            // (3025 >> 8) = 244.
            for (int i = 0; i < 3; ++i) s[i] = 255 - (((255 - c[i]) * (255 - c[i])) >> 8);
            const int grey = (77 * a[q[s[0]]] + 150 * a[s[1]] + 29 * a[s[2]]) >> 8;
            // Keeps red, green and blue in the proportion 201 : 79 : 56 until red runs out of
            // range. Grey 100 gives red 254, while 101 would give 256 and is set to 255.
            return {{grey <= 100 ? 201 * grey / 79 : 255, grey, 56 * grey / 79}, 0};
        }
        case 20: {
            const int f[3] = {15104, 16128, 20224};
            Channels v;
            for (int i = 0; i < 3; ++i) {
                const int k = contrast(c[i]);
                // A burn by a fixed amount per channel. White gives 255 - 15104 / 255 = 196 in
                // red. A k of 0 is caught before the division, and small values of k would go
                // below 0 without the limit.
                v[i] = k == 0 ? 0 : std::max(0, 255 - f[i] / k);
            }
            return {v, 0};
        }
        case 21: {
            // Left unshifted so the limits cut between whole luma levels: 25856 is 101 * 256, and
            // the second test holds from 15360, which is 60 * 256. Greys from 60 to 100 come out
            // orange, lighter ones white and darker ones black.
            const int e = 77 * r + 150 * g + 29 * b;
            if (e >= 25856) return {{255, 255, 255}, 0};
            if ((e >> 10) > 14) return {{255, 120, 0}, 0};
            return {{0, 0, 0}, 0};
        }
        case 22: {
            const auto u0 = curve({0, 53, 102, 183, 255}, {0, 86, 150, 225, 255});
            // The curve follows the blend and is steeper than 1 in the shadows, so one level of
            // rounding can grow; hence the tolerance of 2.
            return {allThrough(overlay(c, tex("filter_legacy"), "multiply", 1.0), u0), 2};
        }
        case 23: {
            const Channels v = overlay(c, tex("filter_tone_t1"), "overlay", 0.48);
            return {overlay(v, tex("filter_tone_t2"), "overlay", 1.0), 2};
        }
        case 24: {
            const Rgb t = tex("filter_decadence");
            // The roles are swapped here: the texture is the backdrop and the picture burns into
            // it. A pixel of 128 over a stored 230 gives 1 - 25 / 128, or 205.
            const Channels burnt = overlay({t.r, t.g, t.b}, Rgb{r, g, b}, "colorburn", 1.0);
            return {fade(burnt), 1};
        }
        case 25: {
            const auto p0 = curve({0, 71, 127, 168, 255}, {0, 51, 127, 207, 255});
            const auto p1 = curve({0, 41, 127, 171, 255}, {0, 105, 123, 199, 255});
            const auto p2 = curve({0, 26, 130, 189, 255}, {0, 79, 128, 165, 255});
            // Contrast comes before any curve. Red and blue then pass a curve of their own ahead
            // of p0, and green goes straight to it.
            Channels v{p0[p1[contrast(r)]], p0[contrast(g)], p0[p2[contrast(b)]]};
            v = overlay(v, tex("filter_pop_t1"), "softlight", 1.0);
            return {overlay(v, tex("filter_pop_t2"), "multiply", 1.0), 2};
        }
        case 26: {
            // With every random number 0: grain row 0 (4i/10) and offset 0.
            const auto tone = curve({0, 67, 127, 171, 255}, {0, 51, 128, 196, 255});
            Channels v;
            for (int i = 0; i < 3; ++i) {
                const int grain = 4 * c[i] / 10;
                // Overlays the grain on the channel, and the next line averages that with the
                // channel itself. For 200 the grain is 80, the overlay 180 and the average 190. At
                // 0 and 255 the grain drops out, so black and white stay free of it.
                const int o = c[i] >= 128 ? 255 - (((255 - c[i]) * (255 - grain)) >> 7) : (c[i] * grain) >> 7;
                v[i] = tone[(c[i] + o) >> 1];
            }
            return {v, 0};
        }
        case 27: {
            const auto s0 = curve({0, 61, 127, 169, 255}, {0, 43, 128, 194, 255});
            // Screen can only lighten, so a channel that leaves the curve at 0 ends at the
            // texture's own value.
            return {overlay(allThrough(c, s0), tex("filter_sharbet"), "screen", 1.0), 1};
        }
        case 28: {
            const auto w0 = curve({0, 74, 137, 191, 255}, {0, 49, 115, 209, 255});
            // Lifts the shadows before the curve: black becomes (100, 101, 1), so red and green
            // rise while blue barely changes.
            const Channels pre{255 - (((255 - r) * 156) >> 8), 255 - (((255 - g) * 155) >> 8), 255 - (((255 - b) * 255) >> 8)};
            return {overlay(allThrough(pre, w0), tex("filter_sunset"), "screen", 1.0), 1};
        }
    }
    ADD_FAILURE() << "no rule for type " << type;
    return {c, 0};
}

// These two depend on neighbouring pixels, so the table test asks chosenPixels for positions
// suited to that.
bool isSpatial(MXFilterType type) { return type == 13 || type == 19; }

class ProcessorFilterTable : public ::testing::TestWithParam<MXFilterType> {};

TEST_P(ProcessorFilterTable, FollowsItsRuleKeepsAlphaAndLeavesTheInputAlone) {
    const MXFilterType type = GetParam();
    TextureFolder textures;
    MXFilter::setRandomSource([] { return 0u; });
    const QImage chart = colourChart();
    const platform::Image input(chart);
    const platform::Image output = MXFilter::applyFilterUIImage(input, type, false);
    // Put back before the first assertion, so a failing one can't leave the fixed source in place
    // for later tests.
    MXFilter::setRandomSource({});

    const QImage result = bgra(output);
    ASSERT_EQ(result.size(), chart.size());
    // Compared with a newly made chart, because chart may share its pixels with input and would
    // then change along with it.
    EXPECT_EQ(input.pixels(), colourChart()) << "the input picture was written";
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x) ASSERT_EQ(alphaAt(result, x, y), alphaAt(chart, x, y)) << x << "," << y;

    for (const auto& [x, y] : chosenPixels(isSpatial(type))) {
        const Rgb in = pixelAt(chart, x, y);
        const Expectation want = expected(type, {in.r, in.g, in.b}, textures);
        const Rgb got = pixelAt(result, x, y);
        EXPECT_NEAR(got.r, want.colour[0], want.tolerance) << "type " << type << " red at " << x << "," << y;
        EXPECT_NEAR(got.g, want.colour[1], want.tolerance) << "type " << type << " green at " << x << "," << y;
        EXPECT_NEAR(got.b, want.colour[2], want.tolerance) << "type " << type << " blue at " << x << "," << y;
    }
}

// The end of the range is excluded, so this runs types 1 to 28.
INSTANTIATE_TEST_SUITE_P(AllTypes, ProcessorFilterTable, ::testing::Range(1, 29));

TEST(ProcessorFilter, NamedValuesOfTheRules) {
    TextureFolder textures;
    // Filters a solid 2 x 2 picture and returns one pixel, so each line below reads as colour in,
    // colour out.
    auto one = [](MXFilterType type, Rgb c) {
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(c.r, c.g, c.b));
        return pixelAt(bgra(MXFilter::applyFilterUIImage(platform::Image(image), type, false)), 0, 0);
    };
    EXPECT_EQ(one(1, {255, 255, 255}), (Rgb{255, 255, 255}));
    EXPECT_EQ(one(1, {200, 100, 50}), (Rgb{124, 124, 124}));
    EXPECT_EQ(one(2, {255, 255, 255}), (Rgb{255, 255, 238}));
    EXPECT_EQ(one(2, {128, 128, 128}), (Rgb{172, 153, 119}));
    EXPECT_EQ(one(20, {255, 255, 255}), (Rgb{196, 192, 176}));
    EXPECT_EQ(one(20, {128, 128, 128}), (Rgb{137, 129, 97}));
    EXPECT_EQ(one(20, {60, 61, 200}).r, 0);
    EXPECT_EQ(one(21, {100, 100, 100}), (Rgb{255, 120, 0}));
    EXPECT_EQ(one(21, {101, 101, 101}), (Rgb{255, 255, 255}));
    EXPECT_EQ(one(21, {60, 60, 60}), (Rgb{255, 120, 0}));
    // The weighted sum is 15312, just under the 15360 where orange begins, although the plain
    // average is 60.
    EXPECT_EQ(one(21, {59, 60, 61}), (Rgb{0, 0, 0}));
    EXPECT_LE(one(18, {255, 255, 255}).r, 251);
    EXPECT_EQ(one(19, {200, 200, 200}).r, 255);
    const CurveTable t = ToneCurve::make({0, 70, 123, 187, 255}, {0, 33, 130, 238, 255});
    // Black reads the curve at 255 - k for the three k values of type 5: 19, 160 and 196.
    EXPECT_EQ(one(5, {0, 0, 0}), (Rgb{(230 * t[236]) >> 8, (219 * t[95]) >> 8, (165 * t[59]) >> 8}));
}

TEST(ProcessorFilter, MissingTexturesSkipOnlyTheirOverlay) {
    // Still redirects the resources path, to a folder without textures, so none can be picked up
    // from the usual place.
    TextureFolder noTextures(false);
    QImage image(3, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(100, 150, 200));
    const Rgb got = pixelAt(bgra(MXFilter::applyFilterUIImage(platform::Image(image), 27, false)), 1, 1);
    const CurveTable s0 = ToneCurve::make({0, 61, 127, 169, 255}, {0, 43, 128, 194, 255});
    // Type 27 is a curve followed by a texture, so without the texture only the curve is left.
    EXPECT_EQ(got, (Rgb{s0[100], s0[150], s0[200]}));
    // Decadence over a missing texture: the picture burnt onto nothing, then faded.
    const CurveTable& fadeTable = ToneCurve::fadeTable();
    EXPECT_EQ(pixelAt(bgra(MXFilter::applyFilterUIImage(platform::Image(image), 24, false)), 1, 1),
              (Rgb{fadeTable[100], fadeTable[150], fadeTable[200]}));
}

TEST(ProcessorFilter, ThumbnailFlagOnlyPicksTheThumbTextures) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(120, 130, 140));
    const platform::Image picture(image);
    {
        // The inner block restores the resources path before the second folder is set up.
        TextureFolder sameTextures;
        for (MXFilterType type : {11, 15, 22, 25, 28})
            EXPECT_EQ(bgra(MXFilter::applyFilterUIImage(picture, type, true)),
                      bgra(MXFilter::applyFilterUIImage(picture, type, false)))
                << type;
    }
    // All the listed types blend a texture, so shifted thumbnail colours have to show in the
    // result.
    TextureFolder otherThumbs(true, {0x40, 0x40, 0x40});
    for (MXFilterType type : {11, 15, 22, 25, 28})
        EXPECT_NE(bgra(MXFilter::applyFilterUIImage(picture, type, true)),
                  bgra(MXFilter::applyFilterUIImage(picture, type, false)))
            << type;
}

TEST(ProcessorFilter, BlurKeepsTheCentreAndBlursTheCorners) {
    // A checkerboard of 1-pixel squares: its 5 x 5 box average is close to mid-grey.
    QImage board(40, 60, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage result = bgra(MXFilter::filterBlur(platform::Image(board), false));
    const Rgb centre = pixelAt(result, 20, 30);  // weight 0: (255 * c) >> 8 before the curves
    // Blue is used because this filter gives it no curve. The centre is a black square and has to
    // stay 0, where a blurred copy would be near mid-grey.
    EXPECT_EQ(centre.b, (255 * pixelAt(board.convertToFormat(QImage::Format_ARGB32_Premultiplied), 20, 30).b) >> 8);
    const Rgb corner = pixelAt(result, 2, 2);  // weight 255: the blurred copy
    // This square is black too, so a value near the middle proves the blur. A 5 x 5 window around
    // it holds 12 white squares of 25, an average of about 122.
    EXPECT_GT(corner.b, 80);
    EXPECT_LT(corner.b, 180);
}

TEST(ProcessorFilter, TinyAndEmptyPicturesDoNotBreakAnyFilter) {
    TextureFolder textures;
    for (const QSize size : {QSize(1, 1), QSize(1, 7), QSize(7, 1), QSize(2, 2)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(90, 120, 150));
        for (MXFilterType type = 1; type <= 28; ++type) {
            const platform::Image out = MXFilter::applyFilterUIImage(platform::Image(image), type, false);
            EXPECT_EQ(out.pixels().size(), size) << type;
        }
    }
    for (MXFilterType type = 1; type <= 28; ++type)
        EXPECT_TRUE(MXFilter::applyFilterUIImage(platform::Image(QImage()), type, false).pixels().isNull()) << type;
}

TEST(ProcessorFilter, LargePicturesBlurAtTheWorkingWidth) {
    QImage image(640, 852, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 160, 220));
    for (MXFilterType type : {13, 19}) {
        const QImage result = bgra(MXFilter::applyFilterUIImage(platform::Image(image), type, false));
        const Expectation centre = [&] {
            TextureFolder textures;
            return expected(type, {40, 160, 220}, textures);
        }();
        // A uniform picture stays uniform through the resize, blur and resize back.
        for (const auto& [x, y] : {std::pair{0, 0}, {320, 426}, {639, 851}, {100, 700}}) {
            const Rgb got = pixelAt(result, x, y);
            // One level is allowed although both rules are exact, because resizing may round.
            EXPECT_NEAR(got.r, centre.colour[0], 1) << type;
            EXPECT_NEAR(got.g, centre.colour[1], 1) << type;
            EXPECT_NEAR(got.b, centre.colour[2], 1) << type;
        }
    }
}

TEST(ProcessorFilter, GrainDiffersBetweenCallsButSparesBlackAndWhite) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(120, 130, 140));
    for (int x = 0; x < 32; ++x) {
        image.setPixel(x, 0, qRgb(0, 0, 0));
        image.setPixel(x, 1, qRgb(255, 255, 255));
    }
    const QImage first = bgra(MXFilter::filterRefugee(platform::Image(image), false));
    const QImage second = bgra(MXFilter::filterRefugee(platform::Image(image), false));
    // No fixed random source is set here, so the two runs draw different grain. The 30 rows of
    // mid-tones are where it can show.
    EXPECT_NE(first, second);
    const CurveTable tone = ToneCurve::make({0, 67, 127, 171, 255}, {0, 51, 128, 196, 255});
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(pixelAt(first, x, 0), (Rgb{tone[0], tone[0], tone[0]}));
        EXPECT_EQ(pixelAt(first, x, 1), (Rgb{tone[255], tone[255], tone[255]}));
    }
}

TEST(FilterDispatcher, NoneAndUnknownTypesReturnThePictureItself) {
    const platform::Image picture(colourChart());
    for (MXFilterType type : {0, -1, 51, 1000}) {
        const platform::Image out = MXFilter::applyFilterUIImage(picture, type, false);
        // Equal pixel addresses prove that the picture was passed through without a copy, not
        // merely that it looks the same. Type 51 is on the menu, yet this call treats it like no
        // filter.
        EXPECT_EQ(out.pixels().constBits(), picture.pixels().constBits()) << type;
    }
}

TEST(FilterDispatcher, TypesOutsideTheMenuStayReachable) {
    TextureFolder textures;
    const platform::Image picture(colourChart());
    EXPECT_EQ(bgra(MXFilter::applyFilterUIImage(picture, 14, false)), bgra(MXFilter::filterCrossprocess(picture, false)));
    // Without this, the check above would also pass if both calls returned the picture unfiltered.
    EXPECT_NE(bgra(MXFilter::applyFilterUIImage(picture, 14, false)), bgra(picture));
}

TEST(FilterDispatcher, MenuTableListsTheOfferedFiltersInOrder) {
    const auto& menu = MXFilter::filterMenuTable();
    std::vector<MXFilterType> want = {0};
    for (int t = 29; t <= 50; ++t) want.push_back(t);
    for (int t = 1; t <= 13; ++t) want.push_back(t);
    want.insert(want.end(), {18, 20, 51});
    // Compares order as well as content, 39 entries in all. Types 14 to 17, 19 and 21 to 28 are
    // absent, although the dispatcher still runs them.
    EXPECT_EQ(std::vector<MXFilterType>(menu.begin(), menu.end()), want);
}

}  // namespace
