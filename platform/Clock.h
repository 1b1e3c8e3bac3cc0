#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include <QElapsedTimer>

namespace platform {

// Time and timers of the main thread. In the application it follows real time; tests switch
// it to stepped mode, where time moves only through advance(), so that timers and animations
// run deterministically without sleeping.
class Clock {
public:
    using TimerId = std::uint64_t;

    static Clock& shared();

    Clock();

    // Seconds since the clock started (or since stepped mode was entered).
    double now() const;

    // Runs the task on the main thread once delaySeconds have passed. Callable from any thread
    // in real mode; main thread only in stepped mode.
    TimerId schedule(double delaySeconds, std::function<void()> task);
    void cancel(TimerId id);

    void setStepped(bool stepped);
    bool isStepped() const;
    // How often time started again (each setStepped): the timers of before are gone, so what
    // waited on them will not end.
    std::uint64_t restarts() const;
    // Stepped mode: moves time forward, running every timer that falls due on the way, each
    // with the clock standing at its due time (timers scheduled meanwhile included).
    void advance(double seconds);
    // Stepped mode: number of timers still waiting.
    size_t pendingTimers() const;

private:
    struct SteppedTimer {
        TimerId id;
        std::function<void()> task;
    };

    bool takeIfLive(TimerId id);

    mutable std::mutex mutex_;
    QElapsedTimer realTime_;
    bool stepped_ = false;
    double steppedNow_ = 0;
    TimerId nextId_ = 1;
    std::uint64_t restarts_ = 0;
    std::set<TimerId> liveTimers_;
    std::multimap<double, SteppedTimer> steppedTimers_;
};

}  // namespace platform
