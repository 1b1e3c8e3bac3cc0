#include "platform/securestore/SecureStore.h"

#include <mutex>

#include <QString>

namespace platform {

namespace {

// Stands in while no keyring is installed: nothing can be kept, so nobody stays signed in.
class UnavailableSecureStore final : public SecureStore {
public:
    void read(const QString&, ReadCompletion completion) override {
        if (completion) completion(Result::NoKeyring, QString());
    }
    void write(const QString&, const QString&, Completion completion) override {
        if (completion) completion(Result::NoKeyring);
    }
    void remove(const QString&, Completion completion) override {
        if (completion) completion(Result::NoKeyring);
    }
};

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SecureStore>& installedStore() {
    static std::shared_ptr<SecureStore> store;
    return store;
}

}  // namespace

// The lock covers the lookup only, and the reference carries no ownership: it is good until
// setShared() drops the last owner, so fetch it afresh rather than keeping it.
SecureStore& SecureStore::shared() {
    static UnavailableSecureStore unavailable;
    std::lock_guard<std::mutex> lock(storeMutex());
    return installedStore() ? *installedStore() : unavailable;
}

bool SecureStore::hasShared() {
    std::lock_guard<std::mutex> lock(storeMutex());
    return installedStore() != nullptr;
}

void SecureStore::setShared(std::shared_ptr<SecureStore> store) {
    std::lock_guard<std::mutex> lock(storeMutex());
    installedStore() = std::move(store);
}

QString SecureStore::describe(Result result) {
    switch (result) {
    case Result::Done: return QStringLiteral("done");
    case Result::NotFound: return QStringLiteral("not in the keyring");
    case Result::NoKeyring: return QStringLiteral("no keyring is available on this desktop");
    case Result::Failed: return QStringLiteral("the keyring refused the request");
    }
    // With no default label above, a compiler can warn when a new Result lacks its case.
    return QString();
}

}  // namespace platform
