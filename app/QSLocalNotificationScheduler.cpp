/*
 * Gives each notification a clock timer; cancelling drops timers and list together, and the
 * destructor cancels because the timers capture this.
 */
#include "app/QSLocalNotificationScheduler.h"

QSLocalNotificationScheduler::~QSLocalNotificationScheduler() { cancelAllLocalNotifications(); }

void QSLocalNotificationScheduler::cancelAllLocalNotifications() {
    for (platform::Clock::TimerId timer : timers_) platform::Clock::shared().cancel(timer);
    timers_.clear();
    scheduled_.clear();
}

void QSLocalNotificationScheduler::scheduleLocalNotification(const QSLocalNotification& notification) {
    scheduled_.push_back(notification);
    timers_.push_back(platform::Clock::shared().schedule(notification.fireAfterSeconds, [this, notification] {
        // The handler is read when the timer fires, so it may be set after scheduling.
        if (delivery_) delivery_(notification);
    }));
}
