/*
 * Builds and blends layer transforms as separate scale, angle and offset values, and turns them
 * into a matrix only when one is asked for. Keeping the angles as plain numbers lets interpolate()
 * pass through every angle between two ends, even over a full turn.
 */
#include "platform/view/LayerTransform.h"

#include <cmath>

namespace platform {

namespace {
constexpr double kDegreesPerRadian = 180.0 / M_PI;
double mix(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

LayerTransform LayerTransform::rotation(double radians, Qt::Axis axis, double perspective) {
    LayerTransform transform;
    transform.perspective = perspective;
    return transform.rotated(radians, axis);
}

LayerTransform LayerTransform::scale(double sx, double sy) {
    LayerTransform transform;
    transform.scaleX = sx;
    transform.scaleY = sy;
    return transform;
}

// Angles add up per axis and matrix() fixes the order, so turning about X then Y gives the same
// result as Y then X.
LayerTransform LayerTransform::rotated(double radians, Qt::Axis axis) const {
    LayerTransform transform = *this;
    switch (axis) {
        case Qt::XAxis: transform.rotationX += radians; break;
        case Qt::YAxis: transform.rotationY += radians; break;
        case Qt::ZAxis: transform.rotationZ += radians; break;
    }
    return transform;
}

bool LayerTransform::isIdentity() const {
    LayerTransform plain;
    // A perspective alone moves nothing in the flat plane, so it is left out of the comparison.
    plain.perspective = perspective;
    return *this == plain;
}

QMatrix4x4 LayerTransform::matrix() const {
    // Each call multiplies on the right, so the last one, the scale, acts on a point first.
    // Reordering these lines changes the result.
    QMatrix4x4 m;
    m.translate(float(translateX), float(translateY), float(translateZ));
    m.rotate(float(rotationX * kDegreesPerRadian), 1, 0, 0);
    m.rotate(float(rotationY * kDegreesPerRadian), 0, 1, 0);
    m.rotate(float(rotationZ * kDegreesPerRadian), 0, 0, 1);
    m.scale(float(scaleX), float(scaleY));
    return m;
}

QTransform LayerTransform::toTransform() const {
    if (isIdentity()) return QTransform();
    return matrix().toTransform(float(perspective));
}

LayerTransform LayerTransform::interpolate(const LayerTransform& from, const LayerTransform& to, double t) {
    LayerTransform result;
    result.scaleX = mix(from.scaleX, to.scaleX, t);
    result.scaleY = mix(from.scaleY, to.scaleY, t);
    // From 0 to 2 pi, t = 0.5 gives pi, a half turn.
    result.rotationX = mix(from.rotationX, to.rotationX, t);
    result.rotationY = mix(from.rotationY, to.rotationY, t);
    result.rotationZ = mix(from.rotationZ, to.rotationZ, t);
    result.translateX = mix(from.translateX, to.translateX, t);
    result.translateY = mix(from.translateY, to.translateY, t);
    result.translateZ = mix(from.translateZ, to.translateZ, t);
    // The distance is not blended, since values near 0 would distort strongly. From 500 to 0 it
    // stays 500 until t reaches 1; from 0 to 500 it is 500 throughout.
    result.perspective = t < 1 ? (from.perspective != 0 ? from.perspective : to.perspective) : to.perspective;
    return result;
}

}  // namespace platform
