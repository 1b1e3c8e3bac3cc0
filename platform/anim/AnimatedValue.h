#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <variant>

#include "platform/view/LayerTransform.h"

namespace platform {

// The properties of a view that animations move.
enum class AnimatedProperty { Center, Bounds, Alpha, BackgroundColor, Transform, LayerTransform };

using AnimatedValue = std::variant<double, QPointF, QRectF, QColor, QTransform, LayerTransform>;

// Blends two values of one property; t runs from 0 to 1 (eased already).
AnimatedValue interpolateAnimatedValue(const AnimatedValue& from, const AnimatedValue& to, double t);
bool sameAnimatedValue(const AnimatedValue& a, const AnimatedValue& b);
// A 2-D transform blended through its scale, shear, turn and shift, so a turn stays a turn.
QTransform interpolateTransform(const QTransform& from, const QTransform& to, double t);

}  // namespace platform
