#pragma once

#include <QPointF>
#include <vector>

// The hand's path of the drawing demonstration, in path units: the left half of a standing
// figure's outline from the top of the head down to the inside of the leg, a turn marker, a
// pause at the top of the head, and the outline again for the mirrored return (x -> 484 - x).
class MXMaskGuideViewPath {
public:
    static constexpr int kPointCount = 420;
    static constexpr int kTurnIndex = 194;
    static constexpr double kMirrorSum = 484.0;  // the figure is symmetric about x = 242

    static const std::vector<QPointF>& points();
    // Where a path point is shown in the demonstration's points.
    static QPointF displayPoint(const QPointF& pathPoint) {
        return QPointF(0.4 * pathPoint.x() + 24.0, 0.4 * pathPoint.y() + 36.0);
    }
    static QPointF mirrored(const QPointF& pathPoint) { return QPointF(kMirrorSum - pathPoint.x(), pathPoint.y()); }
};
