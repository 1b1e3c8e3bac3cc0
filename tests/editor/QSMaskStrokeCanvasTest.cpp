/*
 * Checks the stroke canvas against a geometric model instead of stored pictures. Each case draws
 * one segment, merges it as paint into an empty 64 x 48 buffer and compares every pixel with the
 * coverage its distance from the segment predicts.
 */
#include <gtest/gtest.h>

#include <QLineF>
#include <cmath>
#include <vector>

#include "editor/QSMaskStrokeCanvas.h"

namespace {

// The coverage a round-capped antialiased line of `width` gives the pixel centre (x, y).
int modelCoverage(QPointF a, QPointF b, double width, int x, int y) {
    const QPointF p(x, y), d = b - a;
    const double lengthSquared = QPointF::dotProduct(d, d);
    // Clamping gives the round caps, and a segment of no length falls back to its start point,
    // which makes a dot.
    const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / lengthSquared, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * d;
    const double distance = std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
    // Coverage falls linearly over one pixel at the rim: width 9 has a reach of 5, so distance 4
    // gives 255, 4.5 gives 128 and 5 gives 0.
    const double reach = width / 2 + 0.5;
    if (distance >= reach) return 0;
    return static_cast<int>(std::lround(std::min(1.0, reach - distance) * 255));
}

struct SegmentCase {
    QPointF from, to;
    double width;
};

class MaskStrokeCanvasSegment : public testing::TestWithParam<SegmentCase> {};

TEST_P(MaskStrokeCanvasSegment, CoverageFollowsTheDistanceFromTheSegment) {
    const SegmentCase& c = GetParam();
    QSMaskStrokeCanvas canvas(64, 48);
    canvas.setLineWidth(c.width);
    canvas.drawSegment(c.from, c.to);
    std::vector<uint8_t> buffer(64 * 48, 0);
    canvas.mergeInto(buffer.data(), true);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const int expected = modelCoverage(c.from, c.to, c.width, x, y) & 0xFE;  // paint stores even values
            ASSERT_NEAR(buffer[y * 64 + x], expected, 2) << x << "," << y;
        }
    // The merge emptied the canvas: a second merge changes nothing.
    std::vector<uint8_t> again = buffer;
    // This merge erases on purpose: repeating the paint would never lower a byte and would hide
    // leftover coverage.
    canvas.mergeInto(again.data(), false);
    EXPECT_EQ(again, buffer);
}

INSTANTIATE_TEST_SUITE_P(Segments, MaskStrokeCanvasSegment,
                         testing::Values(SegmentCase{{10, 10}, {50, 30}, 9}, SegmentCase{{20, 5}, {20, 40}, 6.5},
                                         SegmentCase{{5, 24}, {60, 24}, 12}, SegmentCase{{30, 20}, {30, 20}, 15},
                                         SegmentCase{{1, 1}, {3, 2}, 31}, SegmentCase{{62, 46}, {40, 47}, 4},
                                         SegmentCase{{12, 30}, {13, 31}, 1.2}));

}  // namespace
