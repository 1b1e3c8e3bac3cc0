#pragma once

#include <functional>

#include "platform/Clock.h"

namespace platform {

// A tick every interval on platform::Clock (stepped in tests) until stopped or destroyed; a
// view or screen keeps one as a member so that it dies with its owner.
//
//   timer_.start(0.016, [this] { tick(); });
class RepeatingTimer {
public:
    RepeatingTimer() = default;
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // Starts (or restarts) the ticks; the first comes one interval from now.
    void start(double intervalSeconds, std::function<void()> tick);
    void stop();
    bool isRunning() const { return timer_ != 0; }
    double interval() const { return interval_; }

private:
    void scheduleNext();

    std::function<void()> tick_;
    double interval_ = 0;
    Clock::TimerId timer_ = 0;
    unsigned generation_ = 0;
};

}  // namespace platform
