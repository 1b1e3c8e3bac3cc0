#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/accounts/DeviceAccount.h"

namespace platform {

class UserDefaults;

// The accounts the user has added for each service: user names listed in the settings under
// "Accounts/<type>", each usable once its token is in the secure store. Access can be refused
// per service ("Accounts/<type>_refused"). Answers arrive on a thread of the store's own.
class AccountStore {
public:
    struct AccessOptions {
        QString applicationId;
        QStringList permissions;
        QString audience;
    };
    using AccessCompletion = std::function<void(bool granted, const QString& error)>;

    AccountStore();
    explicit AccountStore(UserDefaults& defaults);

    void requestAccess(const QString& type, const AccessOptions& options, AccessCompletion completion);
    std::vector<DeviceAccount> accounts(const QString& type) const;
    void renewCredentials(const DeviceAccount& account, std::function<void(bool renewed)> completion);

    // Adding an account: its name into the settings, its token into the secure store.
    static bool addAccount(UserDefaults& defaults, const DeviceAccount& account, const QString& token);

private:
    bool isAccessRefused(const QString& type) const;
    UserDefaults& defaults_;
};

}  // namespace platform
