#pragma once

#include <functional>

#include "platform/Clock.h"

namespace platform {

// One task after a delay on platform::Clock, cancelled when restarted, cancelled or destroyed;
// kept as a member so that it dies with its owner.
class OneShotTimer {
public:
    OneShotTimer() = default;
    ~OneShotTimer() { cancel(); }
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    void start(double delaySeconds, std::function<void()> task);
    void cancel();
    bool isPending() const { return timer_ != 0; }

private:
    Clock::TimerId timer_ = 0;
};

}  // namespace platform
