/*
 * Checks the 256-entry tables built from five-point curves. The builder for byte points is
 * compared with an independent double-precision spline over a list of real curves, the one for
 * float points on a straight line and at end values. The two treat entries after the last point
 * differently, and one test pins each behaviour. Where a neighbouring level would be just as
 * right, one level of tolerance is given; elsewhere the value is exact.
 */
#include <gtest/gtest.h>

#include "FilterFixture.h"
#include "engine/filter/QSImageFilterUtil.h"
#include "engine/filter/ToneCurve.h"

using namespace engine;
using filter_fixture::referenceSpline;

namespace {

// The x values must rise strictly, since the spline divides by their distances. The y values may
// fall, as Ristretto Q does from 243 to 150.
struct CurveCase {
    const char* name;
    std::array<uint8_t, 5> x;
    std::array<uint8_t, 5> y;
};

// Every five-point curve the processor filters use.
const CurveCase kCurves[] = {
    {"Portrait M", {0, 82, 128, 212, 255}, {0, 66, 122, 194, 255}},
    {"Portrait red", {0, 86, 135, 189, 255}, {0, 44, 120, 191, 255}},
    {"Portrait green", {0, 59, 130, 211, 255}, {58, 82, 138, 229, 255}},
    {"Portrait blue", {0, 90, 128, 188, 255}, {0, 41, 132, 183, 255}},
    {"Ristretto A", {0, 89, 128, 163, 255}, {0, 2, 128, 235, 255}},
    {"Ristretto Q", {0, 58, 135, 220, 255}, {0, 56, 137, 243, 150}},
    {"two-tone T", {0, 70, 123, 187, 255}, {0, 33, 130, 238, 255}},
    {"Lomo L0", {0, 76, 128, 180, 255}, {0, 52, 136, 208, 255}},
    {"Lomo L1", {0, 76, 128, 190, 255}, {0, 52, 128, 194, 220}},
    {"Lomo L3", {0, 48, 128, 208, 255}, {0, 80, 128, 176, 255}},
    {"Vintage V1", {0, 64, 128, 192, 255}, {25, 79, 133, 186, 240}},
    {"Crossprocess X0", {0, 76, 128, 181, 255}, {0, 43, 132, 192, 255}},
    {"Hipster H1", {0, 54, 114, 188, 255}, {0, 79, 138, 196, 255}},
    {"Neon N0", {0, 44, 97, 160, 255}, {0, 63, 146, 230, 255}},
    {"Pop P1", {0, 41, 127, 171, 255}, {0, 105, 123, 199, 255}},
    {"Blur B2", {0, 64, 128, 192, 255}, {49, 101, 152, 204, 255}},
    {"Ancient Q", {0, 40, 104, 184, 255}, {0, 104, 143, 201, 255}},
    {"WoodStock W0", {0, 74, 137, 191, 255}, {0, 49, 115, 209, 255}},
};

TEST(FilterToneCurve, FollowsTheNaturalSplineWithinOneLevel) {
    for (const CurveCase& c : kCurves) {
        const CurveTable table = ToneCurve::make(c.x, c.y);
        const auto reference = referenceSpline({double(c.x[0]), double(c.x[1]), double(c.x[2]), double(c.x[3]), double(c.x[4])},
                                               {double(c.y[0]), double(c.y[1]), double(c.y[2]), double(c.y[3]), double(c.y[4])});
        // The reference cuts off its fraction, so a builder that rounds or works in another
        // precision may land on the next level.
        for (int k = 0; k < 256; ++k) EXPECT_NEAR(table[k], reference[k], 1) << c.name << " at " << k;
        // Curves that start at 0 must keep black exactly black. Portrait green, Vintage and Blur
        // start higher and are left to the tolerance above.
        if (c.y[0] == 0) {
            EXPECT_EQ(table[0], 0) << c.name;
        }
        // The end knots sit at 0 and 255 and are covered by the full comparison; the inner ones
        // are tied here to the stated points, independent of the reference.
        for (int i = 1; i < 4; ++i) EXPECT_NEAR(table[c.x[i]], c.y[i], 1) << c.name << " knot " << i;
    }
}

TEST(FilterToneCurve, LastSegmentFillsToTheEndWhateverTheLastPointSays) {
    CurveTable table;
    // A mark in every entry: one the builder skipped would still hold 7 and fail against its own
    // index.
    table.fill(7);
    const uint8_t x[5] = {0, 60, 120, 180, 200};  // x4 short of 255: entries 200..255 still written
    // With y equal to x the spline has no curvature, so every entry, also those continued beyond
    // 200, should be its own index.
    const uint8_t y[5] = {0, 60, 120, 180, 200};
    ToneCurve::makeToneCurve(x, y, table);
    for (int k = 0; k < 256; ++k) EXPECT_NEAR(table[k], k, 1) << k;
    // Ristretto's red pre-curve falls after 220 toward 150.
    const CurveTable q = ToneCurve::make({0, 58, 135, 220, 255}, {0, 56, 137, 243, 150});
    EXPECT_NEAR(q[255], 150, 1);
    EXPECT_LT(q[255], q[220]);
}

TEST(FilterToneCurve, FadeTableIsWorkedInSinglePrecision) {
    const CurveTable& fade = ToneCurve::fadeTable();
    // Compared exactly on purpose: with one level of tolerance the double-precision results, 104
    // against 103 and 167 against 166, would pass too.
    EXPECT_EQ(fade[0], 41);
    EXPECT_EQ(fade[128], 148);
    EXPECT_EQ(fade[255], 255);
    // A double product would give 104 and 167 here.
    EXPECT_EQ(fade[75], 103);
    EXPECT_EQ(fade[150], 166);
}

TEST(FilterToneCurve, FloatSplineFillsThroughTheLastPointOnly) {
    CurveTable curve;
    // Entries 201 to 255 must still hold this mark afterwards, unlike in the test of the byte
    // version.
    curve.fill(9);
    // A knot between two indexes puts entry 50 in the first segment and entry 51 in the second.
    const float x[5] = {0, 50.5f, 100, 150, 200};
    const float y[5] = {0, 50.5f, 100, 150, 200};
    QSImageFilterUtil::makeSplineCurve(x, y, curve);
    for (int k = 0; k <= 200; ++k) EXPECT_NEAR(curve[k], k, 1) << k;
    for (int k = 201; k < 256; ++k) EXPECT_EQ(curve[k], 9) << k;
    // The spline tables' robust cells.
    const float bx[5] = {0, 67, 123, 191, 255};
    const float by[5] = {0, 44, 153, 226, 252};
    // The last point is at 255 this time, so the old contents and the marks are all overwritten.
    QSImageFilterUtil::makeSplineCurve(bx, by, curve);
    EXPECT_EQ(curve[0], 0);
    EXPECT_NEAR(curve[255], 252, 1);
}

}  // namespace
