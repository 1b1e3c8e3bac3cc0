#pragma once

#include "platform/anim/OneShotTimer.h"
#include "platform/gesture/GestureRecognizer.h"

namespace platform {

// Recognised when the required number of taps (each within 10 points of where it began, the
// next one within 0.35 s) ends.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = std::max(1, taps); }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int mostTouches_ = 0;
    QPointF start_;
    OneShotTimer nextTapWait_;
};

}  // namespace platform
