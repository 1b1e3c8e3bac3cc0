/*
 * Builds a repeating tick from single Clock callbacks, each of which schedules the next one before
 * it runs tick_.
 */
#include "platform/anim/RepeatingTimer.h"

namespace platform {

RepeatingTimer::~RepeatingTimer() { stop(); }

void RepeatingTimer::start(double intervalSeconds, std::function<void()> tick) {
    stop();
    // Zero and negative intervals become 0.001 s, so there is some delay between ticks.
    interval_ = intervalSeconds > 0 ? intervalSeconds : 0.001;
    tick_ = std::move(tick);
    scheduleNext();
}

void RepeatingTimer::stop() {
    if (timer_) Clock::shared().cancel(timer_);
    timer_ = 0;
    // Makes a callback scheduled before the stop return at once if it still fires.
    ++generation_;
}

void RepeatingTimer::scheduleNext() {
    const unsigned generation = generation_;
    timer_ = Clock::shared().schedule(interval_, [this, generation] {
        if (generation != generation_) return;
        timer_ = 0;
        scheduleNext();  // before the tick, so a tick may stop the timer
        if (tick_) tick_();
    });
}

}  // namespace platform
