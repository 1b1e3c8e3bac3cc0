/*
 * Keeps account names in the settings and their secrets in the secure store, in step with each
 * other. Listing reads the names, then asks for the secrets one at a time, each answer starting
 * the next request. When the keyring fails, an add lists nothing new, while a remove has already
 * dropped the name and may leave its secret behind. Completions may be empty functions and are
 * checked before each call.
 */
#include "platform/accounts/AccountStore.h"

#include <memory>
#include <thread>

#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace platform {

namespace {

QString accountListKey(const QString& type) { return QStringLiteral("Accounts/") + type; }

// Nothing waits for the detached thread, so the answer must own all it uses; the AccountStore may
// be gone by the time it runs.
void deliverOnStoreThread(std::function<void()> answer) { std::thread(std::move(answer)).detach(); }

// Asks the keyring for each account in turn and keeps those it holds a secret for.
void keepAccountsWithSecrets(std::shared_ptr<std::vector<DeviceAccount>> pending,
                             std::shared_ptr<std::vector<DeviceAccount>> kept,
                             AccountStore::AccountsCompletion completion) {
    // With no names to check, this is reached straight from accounts(), and the completion runs on
    // the caller's thread before accounts() returns.
    if (pending->empty()) {
        if (completion) completion(*kept);
        return;
    }
    // A copy, because the erase below would leave a reference dangling.
    const DeviceAccount account = pending->front();
    pending->erase(pending->begin());
    SecureStore::shared().read(account.credentialKey(),
                               [pending, kept, account, completion](SecureStore::Result result, const QString& secret) {
                                   // A failed read, or an entry without a token, drops just this
                                   // account; the chain goes on with the next.
                                   if (result == SecureStore::Result::Done && AccountSecret::parse(secret).isValid())
                                       kept->push_back(account);
                                   // One request is out at a time, so the shared vectors need no
                                   // lock, and the kept accounts stay in the order of the list.
                                   keepAccountsWithSecrets(pending, kept, completion);
                               });
}

}  // namespace

const QStringList& AccountStore::knownTypes() {
    static const QStringList types = {QStringLiteral("twitter"), QStringLiteral("facebook")};
    return types;
}

AccountStore::AccountStore() : AccountStore(UserDefaults::standard()) {}

AccountStore::AccountStore(UserDefaults& defaults) : defaults_(defaults) {}

bool AccountStore::isAccessRefused(const QString& type) const {
    // An absent key reads as false, so access is granted until a refusal is stored.
    return defaults_.getBool(accountListKey(type) + QStringLiteral("_refused"));
}

void AccountStore::requestAccess(const QString& type, const AccessOptions& options, AccessCompletion completion) {
    // Settled before the thread starts, so the answer reflects the moment of the call. The options
    // reach only the trace.
    const bool granted = !isAccessRefused(type);
    MX_TRACE("type[%s] permissions[%s] granted[%d]", qPrintable(type), qPrintable(options.permissions.join(',')),
             granted);
    const QString error = granted ? QString() : QStringLiteral("Access to the %1 accounts was refused").arg(type);
    deliverOnStoreThread([completion = std::move(completion), granted, error] {
        if (completion) completion(granted, error);
    });
}

QStringList AccountStore::userNames(const QString& type) const {
    return defaults_.getObject(accountListKey(type)).toStringList();
}

void AccountStore::accounts(const QString& type, AccountsCompletion completion) const {
    auto pending = std::make_shared<std::vector<DeviceAccount>>();
    // A refused type gives an empty list, not an error.
    if (!isAccessRefused(type)) {
        for (const QString& userName : userNames(type)) {
            const DeviceAccount account{type, userName};
            if (account.isValid()) pending->push_back(account);
        }
    }
    keepAccountsWithSecrets(pending, std::make_shared<std::vector<DeviceAccount>>(), std::move(completion));
}

void AccountStore::renewCredentials(const DeviceAccount& account, std::function<void(bool renewed)> completion) {
    SecureStore::shared().read(account.credentialKey(),
                               [completion = std::move(completion)](SecureStore::Result result, const QString&) {
                                   // Renewed means here that the keyring still has an entry; its
                                   // text is not looked at and no service is contacted.
                                   const bool present = result == SecureStore::Result::Done;
                                   deliverOnStoreThread([completion, present] {
                                       if (completion) completion(present);
                                   });
                               });
}

void AccountStore::setListed(const DeviceAccount& account, bool listed) {
    QStringList names = userNames(account.type);
    // Taking the name out first keeps it single when it is added again, and moves it to the end:
    // adding a to [a, b] gives [b, a].
    names.removeAll(account.userName);
    if (listed) names.append(account.userName);
    if (names.isEmpty()) defaults_.remove(accountListKey(account.type));
    else defaults_.setObject(accountListKey(account.type), names);
    defaults_.synchronize();
}

void AccountStore::addAccount(const DeviceAccount& account, const AccountSecret& secret, Completion completion) {
    if (!account.isValid() || !secret.isValid()) {
        MX_TRACE_FAILED();
        // Invalid input is answered on the caller's thread, before the method returns.
        if (completion) completion(SecureStore::Result::Failed);
        return;
    }
    // The callback holds the settings instead of this, so the AccountStore may be destroyed before
    // the keyring answers, but the UserDefaults must still exist then.
    UserDefaults* defaults = &defaults_;
    SecureStore::shared().write(account.credentialKey(), secret.serialized(),
                                [defaults, account, completion](SecureStore::Result result) {
                                    if (result == SecureStore::Result::Done) AccountStore(*defaults).setListed(account, true);
                                    if (completion) completion(result);
                                });
}

// The name goes from the list even when the keyring is gone: nothing could use it any more.
void AccountStore::removeAccount(const DeviceAccount& account, Completion completion) {
    // Looked up before setListed takes the name away, as the callback needs to know whether it was
    // there.
    const bool listed = userNames(account.type).contains(account.userName);
    setListed(account, false);
    SecureStore::shared().remove(account.credentialKey(), [listed, completion](SecureStore::Result result) {
        // A listed name without a secret still counts as removed; NotFound is left for an account
        // that was in neither place.
        if (result == SecureStore::Result::NotFound && listed) result = SecureStore::Result::Done;
        if (completion) completion(result);
    });
}

}  // namespace platform
