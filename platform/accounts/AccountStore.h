#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/accounts/AccountSecret.h"
#include "platform/accounts/DeviceAccount.h"
#include "platform/securestore/SecureStore.h"

namespace platform {

class UserDefaults;

// The accounts the user has added for each service: user names listed in the settings under
// "Accounts/<type>", each usable once its secret is in the secure store (the keyring). Access
// can be refused per service ("Accounts/<type>_refused"). Answers arrive on a thread of the
// store's own or, once the keyring has been asked, on the main thread.
class AccountStore {
public:
    struct AccessOptions {
        QString applicationId;
        QStringList permissions;
        QString audience;
    };
    using AccessCompletion = std::function<void(bool granted, const QString& error)>;
    using AccountsCompletion = std::function<void(const std::vector<DeviceAccount>& accounts)>;
    using Completion = SecureStore::Completion;

    static const QStringList& knownTypes();

    AccountStore();
    explicit AccountStore(UserDefaults& defaults);

    void requestAccess(const QString& type, const AccessOptions& options, AccessCompletion completion);
    // The accounts of the type whose secret the keyring holds.
    void accounts(const QString& type, AccountsCompletion completion) const;
    // Every name listed for the type, whether or not the keyring still holds its secret.
    QStringList userNames(const QString& type) const;
    void renewCredentials(const DeviceAccount& account, std::function<void(bool renewed)> completion);

    // Adding: the secret into the keyring first, the name into the settings only once it is
    // there. Removing: both. Nothing is listed when the keyring could not take the secret.
    void addAccount(const DeviceAccount& account, const AccountSecret& secret, Completion completion);
    void removeAccount(const DeviceAccount& account, Completion completion);

private:
    bool isAccessRefused(const QString& type) const;
    void setListed(const DeviceAccount& account, bool listed);
    UserDefaults& defaults_;
};

}  // namespace platform
