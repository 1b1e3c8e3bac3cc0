#pragma once

#include <QMatrix4x4>
#include <QTransform>

namespace platform {

// The 3-D transform of a view's layer, kept as its parts so that animations turn through the
// angles asked for (a turn from 0 to 2 pi really turns) instead of blending two matrices.
// Applied as: scale, rotation about Z, then Y, then X, then translation, seen with the
// perspective distance (0 = none, flat projection).
struct LayerTransform {
    double scaleX = 1, scaleY = 1;
    double rotationX = 0, rotationY = 0, rotationZ = 0;  // radians
    double translateX = 0, translateY = 0, translateZ = 0;
    double perspective = 0;  // eye distance in points; a phone's m34 = -1/perspective

    static LayerTransform identity() { return {}; }
    static LayerTransform rotation(double radians, Qt::Axis axis, double perspective = 0);
    static LayerTransform scale(double sx, double sy);

    LayerTransform rotated(double radians, Qt::Axis axis) const;
    bool isIdentity() const;
    QMatrix4x4 matrix() const;
    // The projection onto the screen plane, as a 2-D (possibly projective) transform.
    QTransform toTransform() const;

    static LayerTransform interpolate(const LayerTransform& from, const LayerTransform& to, double t);
    bool operator==(const LayerTransform& other) const = default;
};

}  // namespace platform
