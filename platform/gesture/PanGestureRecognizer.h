#pragma once

#include "platform/gesture/GestureRecognizer.h"

namespace platform {

// Begins when the touches' centroid moved 10 points; reports the translation since the start
// (which a handler may reset) and the velocity in points per second.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int touches) { minTouches_ = std::max(1, touches); }
    int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int touches) { maxTouches_ = std::max(1, touches); }

    QPointF translationInView(const View* view) const;
    void setTranslation(const QPointF& translation, const View* view);
    QPointF velocityInView(const View* view) const;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

private:
    QPointF inView(const QPointF& windowVector, const View* view) const;
    void rebase();

    int minTouches_ = 1;
    int maxTouches_ = 1000;
    QPointF start_;        // window point that translation is measured from
    QPointF lastCentroid_;
    QPointF velocity_;     // window points per second
    double lastTime_ = 0;
};

}  // namespace platform
