#include "platform/securestore/InMemorySecureStore.h"

namespace platform {

std::optional<QString> InMemorySecureStore::read(const QString& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!available_ || !secrets_.contains(key)) return std::nullopt;
    return secrets_.value(key);
}

bool InMemorySecureStore::write(const QString& key, const QString& secret) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!available_) return false;
    secrets_.insert(key, secret);
    return true;
}

bool InMemorySecureStore::remove(const QString& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return available_ && secrets_.remove(key) > 0;
}

QMap<QString, QString> InMemorySecureStore::contents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return secrets_;
}

}  // namespace platform
