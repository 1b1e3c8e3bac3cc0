/*
 * Wraps one Clock callback at a time, with timer_ set only while it waits.
 */
#include "platform/anim/OneShotTimer.h"

namespace platform {

void OneShotTimer::start(double delaySeconds, std::function<void()> task) {
    cancel();
    timer_ = Clock::shared().schedule(delaySeconds, [this, task = std::move(task)] {
        // Cleared first, so that the task itself may call start again.
        timer_ = 0;
        if (task) task();
    });
}

void OneShotTimer::cancel() {
    if (timer_) Clock::shared().cancel(timer_);
    timer_ = 0;
}

}  // namespace platform
