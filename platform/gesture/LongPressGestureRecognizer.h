#pragma once

#include "platform/anim/OneShotTimer.h"
#include "platform/gesture/GestureRecognizer.h"

namespace platform {

// Begins once the touches stayed down (within the allowed movement) for the minimum duration;
// then reports every move and ends with the lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

private:
    double minimumDuration_ = 0.5;
    double allowableMovement_ = 10;
    QPointF start_;
    OneShotTimer pressTimer_;
};

}  // namespace platform
