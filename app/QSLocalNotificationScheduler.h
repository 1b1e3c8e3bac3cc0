#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/Clock.h"

struct QSLocalNotification {
    double fireAfterSeconds = 0;
    QString alertBody;
    bool defaultSound = true;
    int applicationIconBadgeNumber = 0;
};

// Reminders the application schedules for later. This scheduler keeps them on the clock of the
// running process and hands each one, when due, to the delivery handler.
class QSLocalNotificationScheduler {
public:
    using Delivery = std::function<void(const QSLocalNotification&)>;

    virtual ~QSLocalNotificationScheduler();

    virtual void cancelAllLocalNotifications();
    virtual void scheduleLocalNotification(const QSLocalNotification& notification);
    const std::vector<QSLocalNotification>& scheduledLocalNotifications() const { return scheduled_; }
    void setDelivery(Delivery delivery) { delivery_ = std::move(delivery); }

private:
    std::vector<QSLocalNotification> scheduled_;
    std::vector<platform::Clock::TimerId> timers_;
    Delivery delivery_;
};
