/*
 * Drives a repeating timer through the shared clock in stepped mode, so the tests move time by
 * hand with advance() and can expect exact tick counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/anim/RepeatingTimer.h"

using namespace platform;

namespace {

TEST(RepeatingTimer, TicksEveryIntervalUntilStoppedOrDestroyed) {
    Clock::shared().setStepped(true);
    int ticks = 0;
    auto timer = std::make_unique<RepeatingTimer>();
    timer->start(0.05, [&] { ++ticks; });
    Clock::shared().advance(0.049);
    EXPECT_EQ(ticks, 0);
    // The time is now 0.249, past the ticks due at 0.05, 0.10, 0.15 and 0.20 but short of the one
    // at 0.25, hence four.
    Clock::shared().advance(0.2);
    EXPECT_EQ(ticks, 4);
    timer->start(0.1, [&] { ticks += 10; });  // a restart replaces the old ticks
    Clock::shared().advance(0.1);
    EXPECT_EQ(ticks, 14);
    timer.reset();
    Clock::shared().advance(1);
    EXPECT_EQ(ticks, 14);
}

TEST(RepeatingTimer, ATickMayStopItsOwnTimer) {
    Clock::shared().setStepped(true);
    RepeatingTimer timer;
    int ticks = 0;
    timer.start(0.016, [&] {
        if (++ticks == 3) timer.stop();
    });
    Clock::shared().advance(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isRunning());
}

}  // namespace
