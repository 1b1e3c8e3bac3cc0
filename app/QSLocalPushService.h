#pragma once

#include <memory>

#include "app/QSPushService.h"

namespace platform {
class UserDefaults;
}

// The desktop's stand-in for the remote-notification service: the device token is our own,
// made once and kept in the settings store, and the enabled types are those last registered
// (a setting the user can narrow). Registration answers on the next turn of the main queue.
class QSLocalPushService : public QSPushService {
public:
    static constexpr const char* kTokenKey = "push_device_token";
    static constexpr const char* kEnabledTypesKey = "push_enabled_types";

    explicit QSLocalPushService(platform::UserDefaults& defaults);

    void registerForRemoteNotificationTypes(int types) override;
    int enabledRemoteNotificationTypes() const override;
    void setApplicationIconBadgeNumber(int number) override { badgeNumber_ = number; }
    int applicationIconBadgeNumber() const override { return badgeNumber_; }

    // The token this device registers with (made on first use).
    QByteArray deviceToken();

private:
    platform::UserDefaults& defaults_;
    int badgeNumber_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // answers check it is still here
};
