/*
 * Covers a clock with two modes. In stepped mode, which the fixture uses, time stands still until
 * advance(), which fires the due timers in order and shows each one its own due time; note() logs
 * name and time, and the tests compare that log. In real mode timers may be scheduled from any
 * thread and fire on the main thread, so the last test has to pump the main queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "tests/support/MainQueuePump.h"

namespace {

using platform::Clock;

class SteppedClockTest : public ::testing::Test {
protected:
    // Switched before anything is scheduled, because a change of mode can drop waiting timers.
    SteppedClockTest() { clock_.setStepped(true); }

    // Schedules a timer that records its name and the time it saw.
    Clock::TimerId note(double delay, const std::string& name) {
        // The time is read inside the callback, so the log holds the moment of firing and not that
        // of scheduling.
        return clock_.schedule(delay, [this, name]() { fired_.push_back({name, clock_.now()}); });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fired_) result.push_back(entry.first);
        return result;
    }

    Clock clock_;
    std::vector<std::pair<std::string, double>> fired_;
};

TEST_F(SteppedClockTest, TimeMovesOnlyThroughAdvance) {
    EXPECT_EQ(clock_.now(), 0.0);
    clock_.advance(0.25);
    EXPECT_DOUBLE_EQ(clock_.now(), 0.25);
    clock_.advance(-1.0);
    EXPECT_DOUBLE_EQ(clock_.now(), 0.25) << "time never goes back";
}

TEST_F(SteppedClockTest, TimersFireInDueOrderWithTheClockAtTheirDueTime) {
    note(0.3, "c");
    note(0.1, "a");
    note(0.2, "b");
    note(0.2, "b2");  // same due time: in the order of scheduling
    clock_.advance(0.15);
    EXPECT_EQ(names(), std::vector<std::string>{"a"});
    EXPECT_EQ(clock_.pendingTimers(), 3u);
    // The step runs from 0.15 to 1.15, yet b sees 0.2 and c sees 0.3, not the end of the step.
    clock_.advance(1.0);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "b2", "c"}));
    EXPECT_DOUBLE_EQ(fired_[0].second, 0.1);
    EXPECT_DOUBLE_EQ(fired_[1].second, 0.2);
    EXPECT_DOUBLE_EQ(fired_[3].second, 0.3);
    EXPECT_DOUBLE_EQ(clock_.now(), 1.15);
    EXPECT_EQ(clock_.pendingTimers(), 0u);
}

TEST_F(SteppedClockTest, TimerDueExactlyAtTheEndOfAStepFires) {
    note(0.5, "edge");
    clock_.advance(0.5);
    EXPECT_EQ(names(), std::vector<std::string>{"edge"});
}

TEST_F(SteppedClockTest, ATimerDueARoundingErrorPastTheStepNeverSendsTheClockBack) {
    clock_.advance(0.1);
    note(0.2, "edge");                    // due at 0.1 + 0.2, a hair beyond 0.3
    // In doubles 0.1 + 0.2 gives 0.30000000000000004, while this sum gives 0.3, one rounding step
    // less. As the timer still fires, the clock must not end below the time the timer saw.
    clock_.advance(0.19999999999999998);  // ends at 0.3, which still counts as due
    ASSERT_EQ(names(), std::vector<std::string>{"edge"});
    EXPECT_GE(clock_.now(), fired_[0].second) << "the timer saw a later time than the clock shows after it";
}

TEST_F(SteppedClockTest, CancelledTimersNeverFire) {
    const Clock::TimerId cancelled = note(0.1, "cancelled");
    note(0.2, "kept");
    clock_.cancel(cancelled);
    clock_.cancel(cancelled);  // twice is harmless
    clock_.cancel(12345);      // as is an unknown id
    clock_.advance(1.0);
    EXPECT_EQ(names(), std::vector<std::string>{"kept"});
}

TEST_F(SteppedClockTest, TimerCanCancelALaterOne) {
    Clock::TimerId later = 0;
    // Captures later by reference, as its id is known only after the next line.
    clock_.schedule(0.1, [&]() { clock_.cancel(later); });
    later = note(0.2, "later");
    clock_.advance(1.0);
    EXPECT_TRUE(fired_.empty());
}

TEST_F(SteppedClockTest, TimersScheduledFromTimersRunInTheSameStepWhenDue) {
    // A repeating one-second tick, as the self-timer's countdown schedules itself.
    int ticks = 0;
    // The function reschedules itself by name, so it must outlive its timers; the limit of three
    // ends the chain.
    std::function<void()> tick = [&]() {
        ++ticks;
        fired_.push_back({"tick", clock_.now()});
        if (ticks < 3) clock_.schedule(1.0, tick);
    };
    clock_.schedule(1.0, tick);
    clock_.schedule(0.5, [&]() { note(0.0, "immediate"); });
    // "immediate" is scheduled at 0.5 with no delay and fires at 0.5. The ticks fire at 1.0 and
    // 2.0, each counting from its own due time, so the third is due at 3.0 rather than one second
    // after the step's end at 2.5, and is the one left pending.
    clock_.advance(2.5);
    EXPECT_EQ(names(), (std::vector<std::string>{"immediate", "tick", "tick"}));
    EXPECT_DOUBLE_EQ(fired_[0].second, 0.5);
    EXPECT_DOUBLE_EQ(fired_[2].second, 2.0);
    EXPECT_EQ(clock_.pendingTimers(), 1u);
    clock_.advance(0.5);
    EXPECT_EQ(ticks, 3);
    EXPECT_DOUBLE_EQ(fired_.back().second, 3.0);
}

TEST_F(SteppedClockTest, NegativeDelayMeansNow) {
    note(-5.0, "now");
    // The delay of -5 counts as 0, and even a step of no length fires what is due.
    clock_.advance(0.0);
    EXPECT_EQ(names(), std::vector<std::string>{"now"});
    EXPECT_DOUBLE_EQ(fired_[0].second, 0.0);
}

TEST_F(SteppedClockTest, LeavingSteppedModeDropsWaitingTimers) {
    note(0.1, "dropped");
    clock_.setStepped(false);
    clock_.setStepped(true);
    clock_.advance(1.0);
    EXPECT_TRUE(fired_.empty());
    // Exactly 1.0 shows that stepped time starts from 0 again and takes over nothing from the real
    // clock.
    EXPECT_EQ(clock_.now(), 1.0);
}

TEST(RealClock, TimersFireOnTheMainThreadFromAnyThread) {
    Clock clock;
    bool fromMain = false;
    bool fromWorker = false;
    bool cancelledFired = false;
    clock.schedule(0.0, [&]() { fromMain = platform::MainQueue::isMainThread(); });
    // Joining at once ensures that the worker's timer is scheduled before the wait begins.
    std::thread([&]() {
        clock.schedule(0.0, [&]() { fromWorker = platform::MainQueue::isMainThread(); });
    }).join();
    const Clock::TimerId cancelled = clock.schedule(0.0, [&]() { cancelledFired = true; });
    clock.cancel(cancelled);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return fromMain && fromWorker; }));
    // One more drain gives a cancelled timer that was still queued the chance to fire and be
    // noticed.
    testing_support::drainMainQueue();
    EXPECT_FALSE(cancelledFired);
    EXPECT_GE(clock.now(), 0.0);
}

}  // namespace
