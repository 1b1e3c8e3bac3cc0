#pragma once

#include "platform/gesture/TwoFingerGestureRecognizer.h"

namespace platform {

// Two fingers moving apart or together: scale relative to the start (a handler may reset it to
// 1 at each step). A wheel step pinches by 10 %.
class PinchGestureRecognizer : public TwoFingerGestureRecognizer {
public:
    using TwoFingerGestureRecognizer::TwoFingerGestureRecognizer;

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }

    void wheel(const QPointF& windowLocation, double steps, bool rotate) override;
    void reset() override;

protected:
    double measure(const QPointF& a, const QPointF& b) const override;
    void follow(double startMeasure, double nowMeasure) override;
    bool isPastThreshold(double startMeasure, double nowMeasure) const override;

private:
    double scale_ = 1;
    double base_ = 1;       // what the scale was reset to, times the raw ratio
    double rawAtBase_ = 1;  // raw ratio when the scale was last set
    double lastRaw_ = 1;
    double velocity_ = 0;
};

}  // namespace platform
