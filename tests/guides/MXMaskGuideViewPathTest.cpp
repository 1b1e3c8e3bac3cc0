/*
 * Checks the table of points that the guide's demonstration follows, and its mapping to display
 * coordinates. The 420 entries fall into an outline (0 to 193), a turn marker (194), a pause (195
 * to 226) and a return (227 to 419). The tests pin the layout, sampled coordinates, the spacing of
 * the outline and two mapped points.
 */
#include <gtest/gtest.h>

#include <QLineF>

#include "guides/MXMaskGuideViewPath.h"

namespace {

TEST(MXMaskGuideViewPath, HoldsTheOutlineTurnPauseAndReturn) {
    const std::vector<QPointF>& path = MXMaskGuideViewPath::points();
    ASSERT_EQ(path.size(), 420u);
    EXPECT_EQ(path[194], QPointF(-1, -1));
    for (int i = 195; i <= 226; ++i) EXPECT_EQ(path[i], QPointF(236, 175)) << i;
    EXPECT_EQ(path[227], QPointF(233, 176));
    // The return repeats the outline from its third point on: entry 228 equals entry 2, and entry
    // 419 equals entry 193.
    for (int k = 0; k < 192; ++k) EXPECT_EQ(path[228 + k], path[2 + k]) << k;
}

TEST(MXMaskGuideViewPath, PassesTheFixedPointsOfTheFigure) {
    struct Sample {
        int index;
        double x;
        double y;
    };
    // The indices stay within the outline, mostly eight apart, with both of its ends included.
    const Sample samples[] = {
        {0, 236, 175},   {1, 234, 175},   {2, 233, 176},   {8, 221, 183},   {16, 213, 199},  {24, 215, 218},
        {32, 223, 232},  {40, 228, 244},  {48, 212, 248},  {56, 194, 260},  {64, 186, 282},  {72, 174, 312},
        {79, 164, 341},  {80, 164, 345},  {88, 182, 357},  {96, 194, 341},  {104, 203, 324}, {112, 213, 316},
        {120, 212, 346}, {128, 204, 374}, {136, 195, 401}, {144, 183, 434}, {152, 173, 461}, {160, 169, 497},
        {164, 181, 503}, {168, 191, 493}, {176, 207, 464}, {184, 225, 434}, {192, 240, 407}, {193, 241, 406},
    };
    const std::vector<QPointF>& path = MXMaskGuideViewPath::points();
    for (const Sample& s : samples) EXPECT_EQ(path[s.index], QPointF(s.x, s.y)) << s.index;
}

TEST(MXMaskGuideViewPath, OutlineMovesInSmallStepsWithTheHandAndFootAtItsExtremes) {
    const std::vector<QPointF>& path = MXMaskGuideViewPath::points();
    double length = 0;
    double leftmost = 1e9;
    double lowest = -1e9;
    for (int i = 0; i < 194; ++i) {
        leftmost = std::min(leftmost, path[i].x());
        lowest = std::max(lowest, path[i].y());
        // The first point counts towards the extremes but has no predecessor to measure a step
        // from.
        if (i == 0) continue;
        const double step = QLineF(path[i - 1], path[i]).length();
        EXPECT_GE(step, 1.0) << i;
        EXPECT_LE(step, 8.0) << i;
        length += step;
    }
    EXPECT_EQ(leftmost, 164);
    EXPECT_EQ(lowest, 503);
    // Accepts a total length from 540 to 660.
    EXPECT_NEAR(length, 600, 60);
}

TEST(MXMaskGuideViewPath, MapsToTheDemonstrationsPoints) {
    EXPECT_EQ(MXMaskGuideViewPath::displayPoint(MXMaskGuideViewPath::mirrored(QPointF(236, 175))), QPointF(123.2, 106));
    const QPointF mapped = MXMaskGuideViewPath::displayPoint(MXMaskGuideViewPath::mirrored(QPointF(240, 407)));
    EXPECT_NEAR(mapped.x(), 121.6, 1e-9);
    EXPECT_NEAR(mapped.y(), 198.8, 1e-9);
}

}  // namespace
