/*
 * Computes the in-between values of animated properties. Plain numbers, points, rectangles and
 * colours are blended component by component, while a 2-D transform is split into parts, blended
 * and rebuilt. The variant's held type selects the way.
 */
#include "platform/anim/AnimatedValue.h"

#include <cmath>

namespace platform {

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }

struct AffineParts {
    double scaleX, scaleY, shear, angle, dx, dy;
};

// Takes the first row's length and direction as scaleX and angle, then splits the second row into
// a part along that direction (shear) and a part at right angles to it (scaleY). compose reverses
// this.
AffineParts decompose(const QTransform& m) {
    AffineParts parts{};
    parts.dx = m.dx();
    parts.dy = m.dy();
    parts.scaleX = std::hypot(m.m11(), m.m12());
    parts.angle = std::atan2(m.m12(), m.m11());
    // A first row of zero length has no direction to divide by; angle and shear stay 0.
    if (parts.scaleX == 0) {
        parts.scaleY = std::hypot(m.m21(), m.m22());
        return parts;
    }
    const double ux = m.m11() / parts.scaleX, uy = m.m12() / parts.scaleX;
    parts.shear = ux * m.m21() + uy * m.m22();
    const double vx = m.m21() - parts.shear * ux, vy = m.m22() - parts.shear * uy;
    parts.scaleY = std::hypot(vx, vy);
    // A mirrored matrix keeps its flip in the sign of scaleY: for the rows (1, 0) and (0, -1) the
    // cross product is -1, so scaleY becomes -1.
    if (ux * vy - uy * vx < 0) parts.scaleY = -parts.scaleY;
    // compose multiplies the shear by scaleY, so it is stored divided by it.
    if (parts.scaleY != 0) parts.shear /= parts.scaleY;
    return parts;
}

QTransform compose(const AffineParts& p) {
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    // rows: x' = x*m11 + y*m21 + dx
    const double m11 = p.scaleX * c, m12 = p.scaleX * s;
    const double m21 = p.scaleY * (p.shear * c - s), m22 = p.scaleY * (p.shear * s + c);
    return QTransform(m11, m12, m21, m22, p.dx, p.dy);
}

}  // namespace

QTransform interpolateTransform(const QTransform& from, const QTransform& to, double t) {
    // The ends are returned untouched, so splitting and rebuilding adds no rounding error to them.
    if (t <= 0) return from;
    if (t >= 1) return to;
    AffineParts a = decompose(from), b = decompose(to);
    double turn = b.angle - a.angle;
    // Takes the shorter way round: from 170 to -170 degrees the difference is -340, which becomes
    // a turn of +20.
    if (turn > M_PI) turn -= 2 * M_PI;
    if (turn < -M_PI) turn += 2 * M_PI;
    AffineParts blended{mix(a.scaleX, b.scaleX, t), mix(a.scaleY, b.scaleY, t), mix(a.shear, b.shear, t),
                        a.angle + turn * t,          mix(a.dx, b.dx, t),         mix(a.dy, b.dy, t)};
    return compose(blended);
}

AnimatedValue interpolateAnimatedValue(const AnimatedValue& from, const AnimatedValue& to, double t) {
    // Values of different types cannot be blended, so the result jumps to the target at t = 1.
    if (from.index() != to.index()) return t < 1 ? from : to;
    if (auto a = std::get_if<double>(&from)) return mix(*a, std::get<double>(to), t);
    if (auto a = std::get_if<QPointF>(&from)) {
        const QPointF& b = std::get<QPointF>(to);
        return QPointF(mix(a->x(), b.x(), t), mix(a->y(), b.y(), t));
    }
    if (auto a = std::get_if<QRectF>(&from)) {
        const QRectF& b = std::get<QRectF>(to);
        return QRectF(mix(a->x(), b.x(), t), mix(a->y(), b.y(), t), mix(a->width(), b.width(), t),
                      mix(a->height(), b.height(), t));
    }
    if (auto a = std::get_if<QColor>(&from)) {
        const QColor& b = std::get<QColor>(to);
        return QColor::fromRgbF(float(mix(a->redF(), b.redF(), t)), float(mix(a->greenF(), b.greenF(), t)),
                                float(mix(a->blueF(), b.blueF(), t)), float(mix(a->alphaF(), b.alphaF(), t)));
    }
    if (auto a = std::get_if<QTransform>(&from)) return interpolateTransform(*a, std::get<QTransform>(to), t);
    return LayerTransform::interpolate(std::get<LayerTransform>(from), std::get<LayerTransform>(to), t);
}

bool sameAnimatedValue(const AnimatedValue& a, const AnimatedValue& b) { return a == b; }

}  // namespace platform
