/*
 * Builds the demonstration's point list once, on first use, and returns the same list afterwards.
 * Sparse anchors are filled in by linear interpolation, then a turn marker, a pause and a second
 * copy of the outline follow. The layout is fixed: 194 + 1 + 32 + 1 + 192 = 420 points, and the
 * code that walks the list relies on those positions.
 */
#include "guides/MXMaskGuideViewPath.h"

namespace {

// The index is the point's place in the finished path, so anchors must start at 0 and rise
// strictly; a repeated index would drop the earlier anchor.
struct Anchor {
    int index;
    double x;
    double y;
};

// Fixed points of the left half of the outline; the points between two anchors lie evenly on
// the straight line joining them.
constexpr Anchor kOutline[] = {
    {0, 236, 175},   {1, 234, 175},   {2, 233, 176},   {8, 221, 183},   {16, 213, 199},  {24, 215, 218},
    {32, 223, 232},  {40, 228, 244},  {48, 212, 248},  {56, 194, 260},  {64, 186, 282},  {72, 174, 312},
    {79, 164, 341},  {80, 164, 345},  {88, 182, 357},  {96, 194, 341},  {104, 203, 324}, {112, 213, 316},
    {120, 212, 346}, {128, 204, 374}, {136, 195, 401}, {144, 183, 434}, {152, 173, 461}, {160, 169, 497},
    {164, 181, 503}, {168, 191, 493}, {176, 207, 464}, {184, 225, 434}, {192, 240, 407}, {193, 241, 406},
};

constexpr int kPauseLength = 32;

std::vector<QPointF> makePath() {
    std::vector<QPointF> path;
    path.reserve(MXMaskGuideViewPath::kPointCount);
    for (size_t a = 0; a + 1 < std::size(kOutline); ++a) {
        const Anchor& from = kOutline[a];
        const Anchor& to = kOutline[a + 1];
        const int steps = to.index - from.index;
        // Stops short of the next anchor, which the next pair adds as its own start. Between
        // indices 2 and 8, step 3 gives t = 0.5 and the point (227, 179.5).
        for (int step = 0; step < steps; ++step) {
            const double t = double(step) / steps;
            path.emplace_back(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
    }
    const Anchor& last = kOutline[std::size(kOutline) - 1];
    path.emplace_back(last.x, last.y);
    path.emplace_back(-1, -1);  // the turn
    for (int i = 0; i < kPauseLength; ++i) path.push_back(path[0]);
    path.emplace_back(233, 176);
    // Outline point i lands at index i + 226, so 2 goes to 228 and 193 to 419, the end of the
    // list.
    for (int i = 2; i < MXMaskGuideViewPath::kTurnIndex; ++i) path.push_back(path[i]);
    return path;
}

}  // namespace

const std::vector<QPointF>& MXMaskGuideViewPath::points() {
    static const std::vector<QPointF> path = makePath();
    return path;
}
