#include "platform/accounts/AccountStore.h"

#include <thread>

#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/securestore/SecureStore.h"

namespace platform {

namespace {

QString accountListKey(const QString& type) { return QStringLiteral("Accounts/") + type; }

void deliverOnStoreThread(std::function<void()> answer) { std::thread(std::move(answer)).detach(); }

}  // namespace

AccountStore::AccountStore() : AccountStore(UserDefaults::standard()) {}

AccountStore::AccountStore(UserDefaults& defaults) : defaults_(defaults) {}

bool AccountStore::isAccessRefused(const QString& type) const {
    return defaults_.getBool(accountListKey(type) + QStringLiteral("_refused"));
}

void AccountStore::requestAccess(const QString& type, const AccessOptions& options, AccessCompletion completion) {
    const bool granted = !isAccessRefused(type);
    MX_TRACE("type[%s] permissions[%s] granted[%d]", qPrintable(type), qPrintable(options.permissions.join(',')),
             granted);
    const QString error = granted ? QString() : QStringLiteral("Access to the %1 accounts was refused").arg(type);
    deliverOnStoreThread([completion = std::move(completion), granted, error] {
        if (completion) completion(granted, error);
    });
}

std::vector<DeviceAccount> AccountStore::accounts(const QString& type) const {
    std::vector<DeviceAccount> found;
    if (isAccessRefused(type)) return found;
    for (const QString& userName : defaults_.getObject(accountListKey(type)).toStringList()) {
        const DeviceAccount account{type, userName};
        if (account.isValid() && SecureStore::shared().read(account.credentialKey())) found.push_back(account);
    }
    return found;
}

void AccountStore::renewCredentials(const DeviceAccount& account, std::function<void(bool renewed)> completion) {
    const bool present = SecureStore::shared().read(account.credentialKey()).has_value();
    deliverOnStoreThread([completion = std::move(completion), present] {
        if (completion) completion(present);
    });
}

bool AccountStore::addAccount(UserDefaults& defaults, const DeviceAccount& account, const QString& token) {
    if (!account.isValid() || !SecureStore::shared().write(account.credentialKey(), token)) {
        MX_TRACE_FAILED();
        return false;
    }
    QStringList names = defaults.getObject(accountListKey(account.type)).toStringList();
    if (!names.contains(account.userName)) names.append(account.userName);
    defaults.setObject(accountListKey(account.type), names);
    defaults.synchronize();
    return true;
}

}  // namespace platform
