/*
 * Maps the named timing curves and their numeric indexes to Qt easing curves, building the
 * non-linear ones from cubic Bézier control points.
 */
#include "platform/anim/AnimationCurve.h"

#include <QPointF>

namespace platform {

namespace {
// The segment starts at (0, 0) implicitly and must end at (1, 1), so that progress 0 gives 0 and
// progress 1 gives 1.
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}
}  // namespace

QEasingCurve easingCurve(AnimationCurve curve) {
    switch (curve) {
        case AnimationCurve::EaseInOut: return bezier(0.42, 0, 0.58, 1);
        case AnimationCurve::EaseIn: return bezier(0.42, 0, 1, 1);
        case AnimationCurve::EaseOut: return bezier(0, 0, 0.58, 1);
        case AnimationCurve::Linear: return QEasingCurve(QEasingCurve::Linear);
        case AnimationCurve::Default: return bezier(0.25, 0.1, 0.25, 1);
    }
    // Reached only by a value outside the enumeration, for instance one cast from an integer.
    return QEasingCurve(QEasingCurve::Linear);
}

AnimationCurve curveFromIndex(int index) {
    switch (index) {
        case 0: return AnimationCurve::EaseInOut;
        case 1: return AnimationCurve::EaseIn;
        case 2: return AnimationCurve::EaseOut;
        case 3: return AnimationCurve::Linear;
        default: return AnimationCurve::Default;
    }
}

}  // namespace platform
