/*
 * Turns the distance between two fingers, or wheel steps, into a scale. Both inputs only update
 * lastRaw_, the ratio to the starting distance, and the reported scale is always base_ * lastRaw_
 * / rawAtBase_.
 */
#include "platform/gesture/PinchGestureRecognizer.h"

#include <QLineF>
#include <cmath>

namespace platform {

namespace {
constexpr double kWheelStepScale = 1.1;
constexpr double kStartRatio = 0.03;
}  // namespace

double PinchGestureRecognizer::measure(const QPointF& a, const QPointF& b) const { return QLineF(a, b).length(); }

bool PinchGestureRecognizer::isPastThreshold(double startMeasure, double nowMeasure) const {
    // A zero starting distance never passes, which also keeps the division valid.
    return startMeasure > 0 && std::abs(nowMeasure / startMeasure - 1) >= kStartRatio;
}

void PinchGestureRecognizer::follow(double startMeasure, double nowMeasure) {
    if (startMeasure <= 0) return;
    lastRaw_ = nowMeasure / startMeasure;
    scale_ = base_ * lastRaw_ / rawAtBase_;
}

void PinchGestureRecognizer::setScale(double scale) {
    scale_ = scale;
    base_ = scale;
    // Remembering the current ratio makes later changes count from here: after setScale(1) at
    // ratio 1.5, a ratio of 1.8 gives 1 * 1.8 / 1.5 = 1.2.
    rawAtBase_ = lastRaw_;
}

void PinchGestureRecognizer::wheel(const QPointF& windowLocation, double steps, bool rotate) {
    if (rotate) return;
    wheelStep(windowLocation, [this, steps] {
        lastRaw_ *= std::pow(kWheelStepScale, steps);
        scale_ = base_ * lastRaw_ / rawAtBase_;
    });
}

void PinchGestureRecognizer::reset() {
    TwoFingerGestureRecognizer::reset();
    scale_ = base_ = rawAtBase_ = lastRaw_ = 1;
    velocity_ = 0;
}

}  // namespace platform
