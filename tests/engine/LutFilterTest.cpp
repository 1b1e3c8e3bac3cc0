/*
 * Checks the lookup-table colour filters from the table strip up to the finished picture. Strips
 * are built by id and compared cell by cell with known values; pictures are then filtered and
 * compared with referenceLookup, which samples the same strip in double precision. Tests that need
 * the graphics path skip themselves on a machine without a context, and the processor path is
 * tested everywhere. Several tests change process-wide state, such as the resource folder, the
 * trace sink or the graphics switch, and reset it afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <thread>

#include "FilterFixture.h"
#include "engine/filter/LutCurveSet.h"
#include "engine/filter/LutSampler.h"
#include "engine/filter/MXFilter.h"
#include "engine/filter/MovieImageGenerator.h"
#include "engine/filter/QSImageFilter.h"
#include "engine/filter/QSImageFilterUtil.h"
#include "platform/AppPaths.h"
#include "platform/Trace.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace filter_fixture;

namespace {

// A strip is the colour cube laid flat: 64 blocks side by side, one for each blue step of 4, each
// 32 columns wide for red in steps of 8, with 64 rows for green in steps of 4.
std::unique_ptr<PixelBuffer> strip(QSImageFilterType type) {
    auto buffer = QSImageFilterUtil::createPixelBuffer({2048, 64});
    QSImageFilterUtil::makeFilterTable(*buffer, type);
    return buffer;
}

// The cell standing for input (r, g, b): r a multiple of 8, g and b multiples of 4.
Rgb cell(const PixelBuffer& s, int r, int g, int b) {
    const int block = b / 4;
    // Odd blocks run backwards, so columns on both sides of a block border hold the same red and
    // linear filtering across it does not mix 248 with 0. Blue 4 and red 0 give block 1, position
    // 31, column 63.
    const int position = (block & 1) ? 31 - r / 8 : r / 8;
    const uint8_t* p = s.row(g / 4) + (32 * block + position) * 4;
    return {p[2], p[1], p[0]};
}

// Where the lookup samples the strip, worked in double precision from the shader's formula:
// x = (floor(63 B) + R') / 64 with R' mirrored in odd blocks, y = G; texel centres, linear
// filtering, clamp to edge, rounded to the nearest level.
Rgb referenceLookup(const PixelBuffer& s, Rgb in) {
    const double blue = in.b / 255.0, red = in.r / 255.0, green = in.g / 255.0;
    // Blue picks one block without blending between two; red and green are the directions that are
    // interpolated.
    const double block = std::floor(blue * 63.0);
    const double mirrored = std::fmod(block, 2.0) == 1.0 ? 1.0 - red : red;
    // The half texel moves from edge to centre coordinates. For (200, 100, 50) the block is 12,
    // the position 0.784, and u about 408.6: between red 192 and 200 in the identity strip, which
    // gives 197.
    const double u = (block + mirrored) / 64.0 * 2048 - 0.5;
    const double v = green * 64 - 0.5;
    // floor rather than a plain cast, because u and v can be -0.5: a cast would give 0 and a
    // negative weight, floor gives -1, which texel clamps back to 0.
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0, fy = v - y0;
    auto texel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, 2047);
        y = std::clamp(y, 0, 63);
        return double(s.row(y)[x * 4 + c]);
    };
    int out[3];
    for (int c = 0; c < 3; ++c) {
        const double top = texel(x0, y0, c) * (1 - fx) + texel(x0 + 1, y0, c) * fx;
        const double bottom = texel(x0, y0 + 1, c) * (1 - fx) + texel(x0 + 1, y0 + 1, c) * fx;
        out[c] = static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
    }
    // out was filled in byte order, blue first, so it is turned round here.
    return {out[2], out[1], out[0]};
}

// A picture of many colours: the chart's patches and gradients plus a sweep of the cube.
QImage cubeSweep() {
    // The channels move at different rates, so neighbouring pixels fall into different blocks and
    // rows of the strip. All pixels are opaque, so premultiplying leaves them unchanged.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb((x * 4 + y) % 256, (y * 4 + x / 2) % 256, (x * 3 + y * 5) % 256));
    return image;
}

TEST(LutStrip, IdentityLaysOutTheCube) {
    const auto identity = strip(kQSImageFilterNone);
    const uint8_t* row0 = identity->row(0);
    EXPECT_EQ((Rgb{row0[2], row0[1], row0[0]}), (Rgb{0, 0, 0}));
    // Columns 31 and 32 are the border between blocks 0 and 1: red stays at 248 because block 1 is
    // mirrored, while blue goes from 0 to 4.
    EXPECT_EQ(row0[31 * 4 + 2], 248);
    EXPECT_EQ(row0[32 * 4 + 2], 248);
    EXPECT_EQ(row0[32 * 4 + 0], 4);
    for (int x = 0; x < 2048; ++x) EXPECT_EQ(row0[x * 4 + 3], 255);
    EXPECT_EQ(cell(*identity, 128, 128, 128), (Rgb{128, 128, 128}));
    // The same cell as above, addressed by hand: block 32 at position 16 is 32 * 32 + 16 = 1040.
    // It keeps the helper cell from hiding a wrong layout.
    EXPECT_EQ(identity->row(32)[1040 * 4 + 2], 128);
    // Column 2016 opens the last block, which is mirrored, so the brightest cell comes first. Its
    // values are the lower ends of the steps, not 255.
    EXPECT_EQ((Rgb{identity->row(63)[2016 * 4 + 2], identity->row(63)[2016 * 4 + 1], identity->row(63)[2016 * 4]}),
              (Rgb{248, 252, 252}));
    // Ids outside the named range build the identity too.
    for (QSImageFilterType other : {0u, 99999u, 100023u, 4000000000u}) {
        const auto built = strip(other);
        EXPECT_EQ(std::memcmp(built->baseAddress(), identity->baseAddress(), identity->byteCount()), 0) << other;
    }
}

TEST(LutStrip, DisplayNames) {
    EXPECT_EQ(QSImageFilterUtil::filterNameWithType(100001), "CHARDONNAY");
    EXPECT_EQ(QSImageFilterUtil::filterNameWithType(100012), "APRICOT");
    EXPECT_EQ(QSImageFilterUtil::filterNameWithType(100015), "DUNE 45");
    EXPECT_EQ(QSImageFilterUtil::filterNameWithType(100022), "CANARY");
    // The ids on either side of the named range, 100001 to 100022.
    EXPECT_EQ(QSImageFilterUtil::filterNameWithType(100000), "NONE");
    EXPECT_EQ(QSImageFilterUtil::filterNameWithType(100023), "NONE");
}

// Inputs must lie on the grid of the strip, red a multiple of 8 and the others of 4, because cell
// rounds down without a word.
struct CellCase {
    QSImageFilterType type;
    Rgb input;
    Rgb output;
};

// Values the builders' rules give: stored-curve samples, colour pops and hue bands.
const CellCase kCells[] = {
    {100001, {128, 128, 128}, {161, 167, 162}},  // Amaro
    {100001, {0, 0, 0}, {27, 0, 26}},
    {100003, {0, 0, 0}, {36, 0, 0}},             // Hudson
    {100003, {224, 224, 224}, {220, 223, 234}},
    {100013, {32, 64, 96}, {66, 84, 113}},       // Valencia
    {100004, {160, 192, 224}, {173, 211, 204}},  // XProII
    {100005, {128, 128, 128}, {134, 131, 132}},  // Willow: the grey average
    {100005, {192, 96, 96}, {134, 131, 132}},
    {100007, {64, 96, 128}, {83, 152, 176}},     // Walden
    {100009, {96, 32, 64}, {111, 33, 105}},      // Nashville
    {100015, {0, 160, 224}, {81, 157, 212}},     // 1977
    {100011, {192, 128, 64}, {222, 145, 41}},    // Hefe
    {100010, {224, 224, 96}, {246, 255, 15}},    // Kelvin
    {100016, {64, 128, 192}, {39, 128, 216}},    // LoFi
    {100017, {32, 96, 160}, {60, 128, 164}},     // Rise
    {100018, {128, 192, 0}, {128, 178, 27}},     // Sierra
    {100014, {128, 128, 128}, {170, 170, 170}},  // Inkwell
    {100014, {96, 32, 64}, {77, 77, 77}},
    {100006, {0, 0, 0}, {0, 0, 0}},              // Sutra
    {100019, {248, 0, 0}, {248, 0, 0}},          // Scarlet
    {100019, {0, 252, 0}, {84, 84, 84}},
    {100019, {160, 64, 32}, {141, 69, 45}},
    {100019, {200, 100, 52}, {165, 107, 79}},
    {100019, {240, 120, 0}, {120, 120, 120}},
    {100020, {0, 0, 252}, {0, 0, 252}},          // Azure
    {100020, {64, 128, 200}, {122, 129, 137}},
    {100021, {0, 252, 0}, {0, 252, 0}},          // Lime
    {100021, {248, 0, 0}, {124, 124, 124}},
    {100021, {128, 200, 64}, {128, 181, 83}},
    {100021, {96, 192, 96}, {82, 206, 82}},
    {100022, {248, 252, 0}, {246, 252, 0}},      // Canary
    {100022, {0, 252, 0}, {126, 126, 126}},
};

TEST(LutStrip, BuildersFollowTheirRules) {
    // Some rows come in pairs to show a rule. Willow gives 192, 96, 96 and the even grey 128 the
    // same output, since both average 128. Scarlet turns green 252 into 84, a third of it, while
    // Lime turns red 248 into 124, half of it: their greys are worked differently.
    for (const CellCase& c : kCells) {
        const auto built = strip(c.type);
        EXPECT_EQ(cell(*built, c.input.r, c.input.g, c.input.b), c.output)
            << QSImageFilterUtil::filterNameWithType(c.type).toStdString() << " at " << c.input.r << "," << c.input.g << ","
            << c.input.b;
    }
}

TEST(LutStrip, SplineTablesStartWhereTheirPointsSay) {
    // Input 0 is where the curves begin, so black shows the first level of each channel without
    // any interpolation.
    EXPECT_EQ(cell(*strip(100002), 0, 0, 0), (Rgb{30, 15, 15}));  // Mayfair
    EXPECT_EQ(cell(*strip(100008), 0, 0, 0), (Rgb{35, 0, 32}));   // Brannan
}

TEST(LutStrip, StoredCurvesPassTheSamplesAndRise) {
    // Without the stored curves the comparisons below would say nothing, so the test ends here if
    // they did not load.
    ASSERT_TRUE(LutCurveSet::isLoaded());
    // Steps of 32, except that the last one is 255, the final index of a table.
    const int sampleInputs[9] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
    const int hefeRed[9] = {0, 33, 75, 121, 166, 196, 222, 240, 255};
    const int kelvinBlue[9] = {0, 0, 0, 15, 94, 172, 219, 246, 255};
    const int inkwell[9] = {0, 35, 77, 125, 170, 204, 229, 246, 255};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(LutCurveSet::curve(LutCurveSet::Hefe, 0)[sampleInputs[i]], hefeRed[i]);
        EXPECT_EQ(LutCurveSet::curve(LutCurveSet::Kelvin, 2)[sampleInputs[i]], kelvinBlue[i]);
        EXPECT_EQ(LutCurveSet::greyCurve()[sampleInputs[i]], inkwell[i]);
    }
    for (int set = 0; set < LutCurveSet::kSetCount; ++set)
        for (int channel = 0; channel < 3; ++channel) {
            const uint8_t* c = LutCurveSet::curve(static_cast<LutCurveSet::Set>(set), channel);
            // Equal neighbours are allowed, since some curves have flat runs; a fall means the
            // interpolation swung past a sample.
            for (int k = 1; k < 256; ++k) ASSERT_GE(c[k], c[k - 1]) << set << "/" << channel << " at " << k;
        }
    // Flat runs stay flat (no overshoot below 81 in 1977's red).
    for (int k = 0; k <= 32; ++k) EXPECT_EQ(LutCurveSet::curve(LutCurveSet::Y1977, 0)[k], 81) << k;
}

TEST(LutStrip, InkwellIsGreyAndLimeGreysHuesOutsideItsBand) {
    const auto inkwell = strip(100014);
    const auto lime = strip(100021);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 2048; ++x) {
            const uint8_t* p = inkwell->row(y) + x * 4;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            int r, g, b, h, s, l2;
            // Turns a strip position back into the colour it stands for, so the rule can be
            // checked on every cell rather than on chosen ones.
            QSImageFilterUtil::cellInput(x, y, r, g, b);
            QSImageFilterUtil::rgbToHsl(r, g, b, h, s, l2);
            // The hue circle has 3072 steps with green at 1024, so the band 641 to 1407 reaches
            // 383 to either side of it. Colours without a hue carry -3072 and therefore count as
            // outside.
            if (h < 641 || h > 1407) {
                const uint8_t* q = lime->row(y) + x * 4;
                // The third result is the largest plus the smallest channel, twice the lightness,
                // hence the shift.
                ASSERT_EQ((Rgb{q[2], q[1], q[0]}), (Rgb{l2 >> 1, l2 >> 1, l2 >> 1})) << x << "," << y;
            }
        }
}

TEST(LutStrip, IntegerHsl) {
    int h, s, l;
    QSImageFilterUtil::rgbToHsl(0, 252, 0, h, s, l);
    // Pure green sits a third of the way round, 1024 of 3072, with full saturation 255. The third
    // value is 252 + 0 and can reach 510.
    EXPECT_EQ((std::array{h, s, l}), (std::array{1024, 255, 252}));
    QSImageFilterUtil::rgbToHsl(248, 252, 0, h, s, l);
    // Green is largest, so the hue is 1024 less 248 * 512 / 252. That quotient is cut to 503
    // before the subtraction, which gives 521 and not 520.
    EXPECT_EQ((std::array{h, s, l}), (std::array{521, 255, 252}));
    QSImageFilterUtil::rgbToHsl(120, 120, 120, h, s, l);
    // Equal channels have no hue; -3072 lies outside the circle and marks that, together with
    // saturation 0.
    EXPECT_EQ((std::array{h, s, l}), (std::array{-3072, 0, 240}));
    QSImageFilterUtil::rgbToHsl(255, 0, 100, h, s, l);  // red largest, falling toward magenta
    // The offset 100 * 512 / 255 is cut to 200 and taken off the full circle, so the hue stays
    // positive.
    EXPECT_EQ(h, 3072 - 200);
    int r, g, b;
    // The way back has to accept the marker for grey and still give the same three channels.
    QSImageFilterUtil::hslToRgb(-3072, 0, 240, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{120, 120, 120}));
    QSImageFilterUtil::hslToRgb(1024, 255, 252, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{0, 252, 0}));
}

TEST(LutStrip, ApricotInflatesOurTableAndFallsBackToIdentityOnBadData) {
    const auto identity = strip(kQSImageFilterNone);
    const auto apricot = strip(100012);
    EXPECT_NE(std::memcmp(apricot->baseAddress(), identity->baseAddress(), identity->byteCount()), 0);
    // Every alpha must be opaque after the table is loaded, as in the strips that are computed.
    for (int x = 0; x < 2048; ++x) EXPECT_EQ(apricot->row(10)[x * 4 + 3], 255);

    testing_support::TempDir folder;
    QDir().mkpath(folder.path() + "/filters");
    const QString previous = platform::AppPaths::resources();
    platform::AppPaths::setResources(folder.path());
    std::vector<std::string> traces;
    // The sink refers to the local vector, so it has to be removed before this function returns.
    platform::Trace::setSink([&](const std::string& line) { traces.push_back(line); });
    const QByteArray corrupt = QByteArray("not a deflate stream at all");
    // The good file is read from the former folder, because the resource path already points at
    // the empty one.
    QFile original(previous + "/" + QSImageFilterUtil::kApricotResource);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray good = original.readAll();
    // Three kinds of damage: no file, bytes that are no stream, and a stream cut in half. The
    // missing file has to come first, as the other two leave a file in the folder.
    for (const QByteArray& bytes : {QByteArray(), corrupt, good.left(good.size() / 2)}) {
        QFile file(folder.path() + "/" + QSImageFilterUtil::kApricotResource);
        // A null array means that nothing is written, so the file stays absent; an empty file
        // would be another case.
        if (!bytes.isNull()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
        }
        auto built = QSImageFilterUtil::createPixelBuffer({2048, 64});
        QSImageFilterUtil::makeFilterTableLime(*built);  // a previous table must not survive
        QSImageFilterUtil::makeFilterTable(*built, 100012);
        EXPECT_EQ(std::memcmp(built->baseAddress(), identity->baseAddress(), identity->byteCount()), 0) << bytes.size();
    }
    // Both are put back before the last expectation, so a wrong count does not affect later tests.
    platform::Trace::setSink({});
    platform::AppPaths::setResources(previous);
    // One trace line for each of the three bad inputs: the fallback is reported, and the
    // successful load before the sink was set is not in the count.
    EXPECT_EQ(traces.size(), 3u);
}

TEST(LutFilter, ProcessorPathGivesTheIdentityValues) {
    QSImageFilter filter;
    filter.setPath(QSImageFilter::Path::Processor);
    // White does not stay white. It lands at column 2015.5, halfway between the end of block 62
    // with blue 248 and the start of block 63 with 252, so blue is 250. Pure red lands at 31.5,
    // between blue 0 and 4, and gains a blue of 2.
    const std::pair<Rgb, Rgb> cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{255, 255, 255}, {248, 252, 250}}, {{255, 0, 0}, {248, 0, 2}},
        {{0, 255, 0}, {0, 252, 0}},     {{0, 0, 255}, {0, 0, 252}},         {{10, 20, 30}, {6, 18, 28}},
        {{200, 100, 50}, {197, 98, 48}}, {{100, 150, 200}, {96, 149, 196}},
    };
    // One pixel for each case, in a single row.
    PixelBuffer source(8, 1), target(8, 1);
    for (int i = 0; i < 8; ++i) {
        uint8_t* p = source.row(0) + i * 4;
        p[0] = cases[i].first.b, p[1] = cases[i].first.g, p[2] = cases[i].first.r, p[3] = 255;
    }
    filter.applyFilterType(kQSImageFilterNone, &source, target);
    for (int i = 0; i < 8; ++i) {
        const uint8_t* p = target.row(0) + i * 4;
        EXPECT_EQ((Rgb{p[2], p[1], p[0]}), cases[i].second) << i;
        EXPECT_EQ(p[3], 255);
    }
}

// The parameter is the dispatcher's filter type; adding kMXFilterTableOffset gives the id of the
// strip.
class LutFilterTable : public ::testing::TestWithParam<MXFilterType> {};

TEST_P(LutFilterTable, SamplesItsStripAndLeavesTheInputAlone) {
    const MXFilterType type = GetParam();
    const QImage chart = colourChart();
    const QImage opaqueChart = chart.copy(0, 0, 64, 56);  // the translucent rows left out
    const platform::Image input(opaqueChart);
    const QImage result = bgra(MXFilter::applyFilterUIImage(input, type, false));
    ASSERT_EQ(result.size(), opaqueChart.size());
    // Compared with a newly painted chart, because QImage shares its data: a filter that wrote in
    // place could change opaqueChart as well, and the two would still be equal.
    EXPECT_EQ(input.pixels(), colourChart().copy(0, 0, 64, 56));
    // The expected values come from the same builder as the filter's table, so this test is about
    // the sampling; the strip tests cover the contents.
    const auto table = strip(static_cast<QSImageFilterType>(type) + kMXFilterTableOffset);
    for (const auto& [x, y] : chosenPixels(false)) {
        const Rgb want = referenceLookup(*table, pixelAt(opaqueChart, x, y));
        const Rgb got = pixelAt(result, x, y);
        EXPECT_NEAR(got.r, want.r, 1) << type << " at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 1) << type << " at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 1) << type << " at " << x << "," << y;
        EXPECT_EQ(alphaAt(result, x, y), 255);
    }
}

TEST_P(LutFilterTable, GraphicsAndProcessorPathsAgreeWithinOneLevel) {
    QSImageFilter graphics;
    if (!graphics.hasGraphicsContext()) GTEST_SKIP() << "no EGL context on this machine";
    // Forced, since on a software renderer the automatic choice would be the processor and nothing
    // would be compared.
    graphics.setPath(QSImageFilter::Path::Graphics);
    QSImageFilter processor;
    processor.setPath(QSImageFilter::Path::Processor);
    const QSImageFilterType id = static_cast<QSImageFilterType>(GetParam()) + kMXFilterTableOffset;
    // The last picture is cut to 37 by 23, so mistakes in line length or in handling odd sizes
    // show up.
    for (const QImage& picture : {colourChart().copy(0, 0, 64, 56), cubeSweep(), cubeSweep().copy(3, 5, 37, 23)}) {
        auto source = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(picture));
        PixelBuffer onGraphics(picture.width(), picture.height()), onProcessor(picture.width(), picture.height());
        graphics.applyFilterType(id, source.get(), onGraphics);
        // Without this check a fallback would compare the processor path with itself and pass.
        EXPECT_TRUE(graphics.lastRenderUsedGraphics());
        processor.applyFilterType(id, source.get(), onProcessor);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() * 4; ++x)
                ASSERT_NEAR(onGraphics.row(y)[x], onProcessor.row(y)[x], 1) << id << " byte " << x << " row " << y;
    }
}

// Range leaves out its end, so types 29 to 50 run. As 29 is strip 100001, 50 is 100022, the last
// named id.
INSTANTIATE_TEST_SUITE_P(AllTables, LutFilterTable, ::testing::Range(29, 51));

TEST(LutFilter, SoftwareRenderersAreKnownByName) {
    // Hardware drivers may mention LLVM too, as the Radeon string does, so that word alone must
    // not count as software. The upper-case name must match as well, and an empty name counts as
    // hardware.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"Software Rasterizer (swrast)", true},
        {"LLVMPIPE", true}, {"Mali-G78 MC20", false}, {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, {"", false},
    };
    for (const auto& [renderer, software] : cases) EXPECT_EQ(QSImageFilter::isSoftwareRenderer(renderer), software) << renderer;
}

// The context's renderer decides the automatic path; a forced path wins over it; without a
// context there is only the processor. Renderer strings are injected, over whatever context
// this machine has.
TEST(LutFilter, PathFollowsTheRendererUnlessForced) {
    using Path = QSImageFilter::Path;
    struct Case {
        const char* renderer;
        Path path;
        bool graphics;
    };
    // The first two rows test the automatic choice, the last two force the path the renderer's
    // name would not give.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Path::Automatic, false},
        {"Mali-G78 MC20", Path::Automatic, true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Path::Graphics, true},
        {"Mali-G78 MC20", Path::Processor, false},
    };
    auto source = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(cubeSweep()));
    PixelBuffer reference(64, 64);
    for (const Case& c : cases) {
        QSImageFilter filter{QString(c.renderer)};
        // An injected name replaces just the renderer string; drawing still needs a real context.
        if (!filter.hasGraphicsContext()) GTEST_SKIP() << "no EGL context on this machine";
        filter.setPath(c.path);
        EXPECT_EQ(filter.renderer(), c.renderer);
        EXPECT_EQ(filter.choosesGraphics(), c.graphics) << c.renderer;
        PixelBuffer target(64, 64);
        filter.applyFilterType(100019, source.get(), target);
        EXPECT_EQ(filter.lastRenderUsedGraphics(), c.graphics) << c.renderer;
        // The reference is sampled on the processor with the filter's own table, so whichever path
        // was taken, the picture must be the same within one level.
        LutSampler::apply(filter.filterLUT(), *source, reference);
        for (size_t i = 0; i < target.byteCount(); ++i) ASSERT_NEAR(target.baseAddress()[i], reference.baseAddress()[i], 1) << i;
    }
    QSImageFilter::setGraphicsDisabled(true);
    // Built while graphics are disabled. The switch goes back at once, and the filter must still
    // have no context, so it is the moment of construction that counts.
    QSImageFilter without{QString("Mali-G78 MC20")};
    QSImageFilter::setGraphicsDisabled(false);
    without.setPath(Path::Graphics);
    // A forced path wins over the renderer's name, but it cannot make up for a context that is not
    // there.
    EXPECT_FALSE(without.choosesGraphics());
}

TEST(LutFilter, NewFiltersStartWithThePreferredPath) {
    using Path = QSImageFilter::Path;
    // Automatic comes last, so the loop also leaves the process-wide preference there for the
    // tests that follow.
    for (Path preferred : {Path::Processor, Path::Graphics, Path::Automatic}) {
        QSImageFilter::setPreferredPath(preferred);
        EXPECT_EQ(QSImageFilter().path(), preferred);
    }
    EXPECT_EQ(QSImageFilter::preferredPath(), Path::Automatic);
}

TEST(LutFilter, RebuildsTheStripOnlyWhenTheIdChanges) {
    QSImageFilter filter;
    EXPECT_EQ(filter.currentFilter(), kQSImageFilterNone);
    // Counted from here, so builds made by the constructor do not matter.
    const int afterInit = filter.tableBuildCount();
    PixelBuffer source(4, 4), target(4, 4);
    filter.applyFilterType(100003, &source, target);
    filter.applyFilterType(100003, &source, target);
    // The second call with the same id adds nothing.
    EXPECT_EQ(filter.tableBuildCount(), afterInit + 1);
    filter.applyFilterType(100004, &source, target);
    filter.applyFilterType(100003, &source, target);
    // One more build for 100004 and another for the return to 100003: just the latest strip is
    // kept, so going back to an earlier id builds it again.
    EXPECT_EQ(filter.tableBuildCount(), afterInit + 3);
    EXPECT_EQ(filter.currentFilter(), 100003u);
}

TEST(LutFilter, PicturesOverTheTextureLimitTakeTheProcessorPath) {
    QSImageFilter filter;
    if (!filter.hasGraphicsContext()) GTEST_SKIP() << "no EGL context on this machine";
    filter.setPath(QSImageFilter::Path::Graphics);
    // One pixel more than a texture can hold, with the graphics path forced, so the size alone has
    // to cause the change of path.
    const int wide = filter.maxTextureSize() + 1;
    PixelBuffer source(wide, 1), target(wide, 1), reference(wide, 1);
    // The cast wraps, so the red ramp repeats every 256 columns and covers all levels.
    for (int x = 0; x < wide; ++x) source.row(0)[x * 4 + 2] = static_cast<uint8_t>(x);
    // The fallback counts as success for the caller; lastRenderUsedGraphics is what shows it. No
    // id was applied, so the table is the one from construction.
    EXPECT_TRUE(filter.renderPixelBufferFrom(&source, target));
    EXPECT_FALSE(filter.lastRenderUsedGraphics());
    LutSampler::apply(filter.filterLUT(), source, reference);
    // No tolerance here: both pictures come from the processor's sampling with one table.
    EXPECT_EQ(std::memcmp(target.baseAddress(), reference.baseAddress(), target.byteCount()), 0);
}

TEST(LutFilter, WithoutGraphicsTheDispatcherStillFilters) {
    // The switch holds for the whole process, so it covers just this call and is put back before
    // anything is checked.
    QSImageFilter::setGraphicsDisabled(true);
    const QImage picture = cubeSweep();
    const QImage result = bgra(MXFilter::applyFilterUIImage(platform::Image(picture), 29, false));
    QSImageFilter::setGraphicsDisabled(false);
    // Type 29 in the dispatcher stands for this strip.
    const auto amaro = strip(100001);
    for (const auto& [x, y] : {std::pair{0, 0}, {13, 40}, {63, 63}}) {
        const Rgb want = referenceLookup(*amaro, pixelAt(picture, x, y));
        const Rgb got = pixelAt(result, x, y);
        EXPECT_NEAR(got.r, want.r, 1);
        EXPECT_NEAR(got.g, want.g, 1);
        EXPECT_NEAR(got.b, want.b, 1);
    }
}

TEST(LutFilter, RendersFromOneThreadAfterAnother) {
    QSImageFilter filter;
    if (!filter.hasGraphicsContext()) GTEST_SKIP() << "no EGL context on this machine";
    filter.setPath(QSImageFilter::Path::Graphics);
    auto source = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(cubeSweep()));
    PixelBuffer first(64, 64), second(64, 64);
    bool firstOnGraphics = false;
    // The thread is joined at once, so the two renders do not overlap; what is tested is that the
    // context can move from one thread to the next.
    std::thread([&] {
        filter.applyFilterType(100019, source.get(), first);
        // Read before the second render, which replaces the answer.
        firstOnGraphics = filter.lastRenderUsedGraphics();
    }).join();
    filter.applyFilterType(100019, source.get(), second);
    EXPECT_TRUE(firstOnGraphics);
    EXPECT_TRUE(filter.lastRenderUsedGraphics());
    // The same path, table and source must give the same bytes, whichever thread drew them.
    EXPECT_EQ(std::memcmp(first.baseAddress(), second.baseAddress(), first.byteCount()), 0);
}

TEST(LutFilter, DispatcherFiltersEachPictureItIsGiven) {
    QImage plain(16, 16, QImage::Format_ARGB32_Premultiplied);
    plain.fill(QColor(200, 60, 40));
    // The same size as the plain picture, so whatever is kept for that size can be used again and
    // a stale result would show.
    const QImage flipped = cubeSweep().copy(0, 0, 16, 16);
    const QImage first = bgra(MXFilter::applyFilterUIImage(platform::Image(plain), 47, false));
    const QImage second = bgra(MXFilter::applyFilterUIImage(platform::Image(flipped), 47, false));
    const auto scarlet = strip(100019);
    // One pixel is checked against the strip, because two different pictures could both be wrong.
    EXPECT_NEAR(pixelAt(second, 5, 5).r, referenceLookup(*scarlet, pixelAt(flipped, 5, 5)).r, 1);
    EXPECT_NE(first, second);
    // Another size re-creates the buffers; the first size again still gives its own picture.
    const QImage bigger = bgra(MXFilter::applyFilterUIImage(platform::Image(cubeSweep()), 47, false));
    EXPECT_EQ(bigger.size(), QSize(64, 64));
    // Exactly the first result again, after two other pictures and a change of size.
    EXPECT_EQ(bgra(MXFilter::applyFilterUIImage(platform::Image(plain), 47, false)), first);
    // A translucent picture does not show the previous one through.
    QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    const QImage cleared = bgra(MXFilter::applyFilterUIImage(platform::Image(clear), 47, false));
    // The cleared picture must look up black. Had it been laid over the old contents, the colour
    // of the plain picture would remain.
    EXPECT_EQ(pixelAt(cleared, 3, 3), (referenceLookup(*scarlet, {0, 0, 0})));
}

TEST(LutFilter, PixelBufferBridgeKeepsSizeAndBytes) {
    const QImage picture = cubeSweep().scaled(128, 128);
    // Without a target size the buffer takes the size of the picture.
    auto buffer = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(picture));
    EXPECT_EQ(buffer->size(), QSize(128, 128));
    EXPECT_EQ(buffer->pixelFormat(), PixelBuffer::kPixelFormat);
    const platform::Image back = MovieImageGenerator::imageFromPixelBuffer(*buffer);
    EXPECT_EQ(back.pixels().size(), QSize(128, 128));
    // An exact comparison: going into the buffer and back must not scale, blend or reorder
    // anything.
    EXPECT_EQ(bgra(back), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Fill and crop at the centre: a 2:1 picture into a square keeps its middle half.
    QImage wide(200, 100, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 150; ++x) wide.setPixel(x, y, qRgb(0, 0, 255));
    // Filling 50 by 50 scales the picture to 100 by 50 and cuts 25 columns from each side, which
    // leaves source columns 50 to 149, the blue ones.
    auto square = MovieImageGenerator::pixelBufferFromCGImage(platform::Image(wide), QSize(50, 50));
    const QImage squarePicture = bgra(MovieImageGenerator::imageFromPixelBuffer(*square));
    // Columns 1 and 48 are close to the borders: a picture squeezed to fit, or cropped off centre,
    // would show red in one of them.
    EXPECT_EQ(pixelAt(squarePicture, 1, 25), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixelAt(squarePicture, 48, 25), (Rgb{0, 0, 255}));
}

TEST(LutFilter, ShaderTextsCarryTheFormattedConstants) {
    const QString fragment = QSImageFilter::makeFragmentShader();
    EXPECT_TRUE(fragment.startsWith("#ifdef GL_ES"));
    // The numbers are written with six decimals. 63 is the highest block and 0.015625 is 1 / 64,
    // the width of a block, which six decimals hold exactly; referenceLookup uses the same two.
    EXPECT_TRUE(fragment.contains("63.000000"));
    EXPECT_TRUE(fragment.contains("0.015625"));
    // The names of the two samplers and of the varying are looked for in the text, so renaming one
    // in a shader fails here even on a machine without a context.
    EXPECT_TRUE(fragment.contains("SamplerBGRA") && fragment.contains("SamplerLUTs"));
    EXPECT_TRUE(QSImageFilter::makeVertexShader().contains("texCoordVarying"));
}

}  // namespace
