/*
 * Turns the angle of the line between two fingers, or wheel steps made with the rotate flag, into
 * a rotation. It works like a sum: the reported value is base_ plus what lastRaw_ gained since
 * setRotation stored it in rawAtBase_.
 */
#include "platform/gesture/RotationGestureRecognizer.h"

#include <cmath>

namespace platform {

namespace {
constexpr double kWheelStepRadians = M_PI / 12;
constexpr double kStartRadians = 0.05;
}  // namespace

double RotationGestureRecognizer::measure(const QPointF& a, const QPointF& b) const {
    return std::atan2(b.y() - a.y(), b.x() - a.x());
}

// Angles from atan2 jump at half a turn, so the difference is brought back to between -pi and pi.
// From 3.0 to -3.0 the plain difference is -6.0, but the fingers turned by about 0.28.
double RotationGestureRecognizer::turnBetween(double from, double to) {
    double turn = to - from;
    while (turn > M_PI) turn -= 2 * M_PI;
    while (turn < -M_PI) turn += 2 * M_PI;
    return turn;
}

bool RotationGestureRecognizer::isPastThreshold(double startMeasure, double nowMeasure) const {
    return std::abs(turnBetween(startMeasure, nowMeasure)) >= kStartRadians;
}

void RotationGestureRecognizer::follow(double startMeasure, double nowMeasure) {
    lastRaw_ = turnBetween(startMeasure, nowMeasure);
    rotation_ = base_ + lastRaw_ - rawAtBase_;
}

void RotationGestureRecognizer::setRotation(double radians) {
    rotation_ = radians;
    base_ = radians;
    rawAtBase_ = lastRaw_;
}

void RotationGestureRecognizer::wheel(const QPointF& windowLocation, double steps, bool rotate) {
    if (!rotate) return;
    wheelStep(windowLocation, [this, steps] {
        lastRaw_ += steps * kWheelStepRadians;
        rotation_ = base_ + lastRaw_ - rawAtBase_;
    });
}

void RotationGestureRecognizer::reset() {
    TwoFingerGestureRecognizer::reset();
    rotation_ = base_ = rawAtBase_ = lastRaw_ = 0;
}

}  // namespace platform
