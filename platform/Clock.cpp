/*
 * Supplies time and one-shot timers in two modes. Real mode hands tasks to Qt timers on the main
 * thread; stepped mode queues them by due time until advance() runs them. The set of live ids,
 * guarded by the mutex, decides whether a real timer may still run its task.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>

#include "platform/MainQueue.h"

namespace platform {

Clock& Clock::shared() {
    static Clock clock;
    return clock;
}

Clock::Clock() { realTime_.start(); }

double Clock::now() const {
    std::lock_guard lock(mutex_);
    if (stepped_) return steppedNow_;
    return static_cast<double>(realTime_.nsecsElapsed()) / 1e9;
}

Clock::TimerId Clock::schedule(double delaySeconds, std::function<void()> task) {
    std::unique_lock lock(mutex_);
    const TimerId id = nextId_++;
    liveTimers_.insert(id);
    const double delay = std::max(0.0, delaySeconds);
    if (stepped_) {
        steppedTimers_.emplace(steppedNow_ + delay, SteppedTimer{id, std::move(task)});
        return id;
    }
    // From here on the Qt timer cannot be withdrawn. It fires even after cancel(), and
    // takeIfLive() then finds the id gone and skips the task.
    lock.unlock();
    const int milliseconds = static_cast<int>(std::lround(delay * 1000.0));
    auto fire = [this, id, task = std::move(task)]() {
        if (takeIfLive(id)) task();
    };
    if (MainQueue::isMainThread()) {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(fire));
    } else {
        MainQueue::post([milliseconds, fire = std::move(fire)]() mutable {
            QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(fire));
        });
    }
    return id;
}

// An unknown or finished id is harmless, and 0 is never issued because ids start at 1.
void Clock::cancel(TimerId id) {
    std::lock_guard lock(mutex_);
    liveTimers_.erase(id);
    for (auto it = steppedTimers_.begin(); it != steppedTimers_.end(); ++it) {
        if (it->second.id == id) {
            steppedTimers_.erase(it);
            break;
        }
    }
}

bool Clock::takeIfLive(TimerId id) {
    std::lock_guard lock(mutex_);
    return liveTimers_.erase(id) > 0;
}

void Clock::setStepped(bool stepped) {
    std::lock_guard lock(mutex_);
    stepped_ = stepped;
    steppedNow_ = 0;
    ++restarts_;
    steppedTimers_.clear();
    // Silences real timers still waiting in Qt as well. Ids keep counting upward, so an old timer
    // cannot match a new id.
    liveTimers_.clear();
}

std::uint64_t Clock::restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

bool Clock::isStepped() const {
    std::lock_guard lock(mutex_);
    return stepped_;
}

void Clock::advance(double seconds) {
    std::unique_lock lock(mutex_);
    const double end = steppedNow_ + std::max(0.0, seconds);
    // The margin absorbs rounding: ten steps of 0.1 add up to slightly under 1.0, yet a timer due
    // at 1.0 still runs on the tenth.
    while (!steppedTimers_.empty() && steppedTimers_.begin()->first <= end + 1e-12) {
        auto first = steppedTimers_.begin();
        steppedNow_ = std::max(steppedNow_, first->first);
        SteppedTimer timer = std::move(first->second);
        steppedTimers_.erase(first);
        liveTimers_.erase(timer.id);
        // Unlocked so the task can call schedule() or cancel(), which take the same non-recursive
        // mutex. The loop then looks at the earliest timer afresh.
        lock.unlock();
        timer.task();
        lock.lock();
    }
    // A timer due within the rounding margin past the end ran at its own, later time.
    steppedNow_ = std::max(steppedNow_, end);
}

size_t Clock::pendingTimers() const {
    std::lock_guard lock(mutex_);
    return steppedTimers_.size();
}

}  // namespace platform
