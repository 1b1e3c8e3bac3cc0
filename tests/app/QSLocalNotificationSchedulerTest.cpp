/*
 * Checks on a stepped clock that reminders are delivered once due, that cancelling removes the
 * rest, and that a destroyed scheduler leaves no timer behind.
 */
#include <gtest/gtest.h>

#include "app/QSLocalNotificationScheduler.h"
#include "platform/Clock.h"

namespace {

class QSLocalNotificationSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::shared().setStepped(true); }
    // The clock is one shared object, so stepping is switched off again; otherwise later tests
    // would inherit it.
    void TearDown() override { platform::Clock::shared().setStepped(false); }
};

TEST_F(QSLocalNotificationSchedulerTest, DeliversEachReminderWhenDueAndCancelsAll) {
    std::vector<QString> delivered;
    {
        QSLocalNotificationScheduler scheduler;
        scheduler.setDelivery([&](const QSLocalNotification& notification) { delivered.push_back(notification.alertBody); });
        scheduler.scheduleLocalNotification({100, "first", true, 1});
        scheduler.scheduleLocalNotification({300, "second", true, 1});
        platform::Clock::shared().advance(150);
        EXPECT_EQ(delivered, std::vector<QString>{"first"});
        scheduler.cancelAllLocalNotifications();
        EXPECT_TRUE(scheduler.scheduledLocalNotifications().empty());
        // The clock is now 650 past the start, well beyond the second reminder's 300, so a timer
        // that survived the cancel would show as a second delivery.
        platform::Clock::shared().advance(500);
        EXPECT_EQ(delivered.size(), 1u);
        scheduler.scheduleLocalNotification({10, "pending at exit", true, 1});
    }
    // 20 goes past the 10 at which the last reminder was due, after its scheduler's scope has
    // ended.
    platform::Clock::shared().advance(20);
    EXPECT_EQ(delivered.size(), 1u) << "a scheduler that is gone delivers nothing";
    EXPECT_EQ(platform::Clock::shared().pendingTimers(), 0u);
}

}  // namespace
