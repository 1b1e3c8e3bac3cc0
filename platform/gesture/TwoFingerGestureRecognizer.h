#pragma once

#include "platform/anim/OneShotTimer.h"
#include "platform/gesture/GestureRecognizer.h"

namespace platform {

// The common part of pinch and rotation: follows the first two touches, and turns wheel steps
// into a short gesture that ends when the wheel has been still for a moment.
class TwoFingerGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

protected:
    // The value measured from the two touches (distance, angle) and how the gesture's figure
    // follows it.
    virtual double measure(const QPointF& a, const QPointF& b) const = 0;
    virtual void follow(double startMeasure, double nowMeasure) = 0;
    virtual bool isPastThreshold(double startMeasure, double nowMeasure) const = 0;
    // A wheel step in this gesture's terms; false when the step is not for this gesture.
    void wheelStep(const QPointF& windowLocation, const std::function<void()>& apply);

private:
    double startMeasure_ = 0;
    bool tracking_ = false;
    OneShotTimer wheelEnd_;
};

}  // namespace platform
