#include "platform/securestore/SecureStore.h"

#include <mutex>

namespace platform {

namespace {

// Stands in while no keyring is installed: nothing can be kept, so nobody stays signed in.
class UnavailableSecureStore final : public SecureStore {
public:
    bool isAvailable() const override { return false; }
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    bool write(const QString&, const QString&) override { return false; }
    bool remove(const QString&) override { return false; }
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

}  // namespace platform
