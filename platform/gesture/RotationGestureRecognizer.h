#pragma once

#include "platform/gesture/TwoFingerGestureRecognizer.h"

namespace platform {

// Two fingers turning: rotation in radians since the start (a handler may reset it to 0 at
// each step), clockwise positive as on screen. A Shift+wheel step turns by 15 degrees.
class RotationGestureRecognizer : public TwoFingerGestureRecognizer {
public:
    using TwoFingerGestureRecognizer::TwoFingerGestureRecognizer;

    double rotation() const { return rotation_; }
    void setRotation(double radians);

    void wheel(const QPointF& windowLocation, double steps, bool rotate) override;
    void reset() override;

protected:
    double measure(const QPointF& a, const QPointF& b) const override;
    void follow(double startMeasure, double nowMeasure) override;
    bool isPastThreshold(double startMeasure, double nowMeasure) const override;

private:
    static double turnBetween(double from, double to);

    double rotation_ = 0;
    double base_ = 0;
    double rawAtBase_ = 0;
    double lastRaw_ = 0;
};

}  // namespace platform
