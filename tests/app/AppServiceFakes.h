#pragma once

#include <memory>

#include "app/AppDelegate.h"
#include "app/QSLocalNotificationScheduler.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/UserDefaults.h"
#include "tests/app/PushFakes.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// What the application delegate is given of the outside world, as tests give it: settings in
// a private file, the analytics client over them, and recording fakes of the rest.
class AppServiceFakes {
protected:
    // After the clock is set up: the analytics client schedules its dispatch on it.
    void makeServices() {
        defaults = std::make_unique<platform::UserDefaults>(dir.file("settings.ini"));
        analytics = std::make_unique<QSGoogleAnlayticsClient>(*defaults);
    }
    AppDelegate::Services services() { return {push, alerts, urls, *defaults, *analytics, reminders}; }

    TempDir dir;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<QSGoogleAnlayticsClient> analytics;
    FakePushService push;
    RecordingAlertPresenter alerts;
    RecordingUrlOpener urls;
    QSLocalNotificationScheduler reminders;
};

}  // namespace testing_support
