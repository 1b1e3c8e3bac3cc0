#pragma once

#include <QMap>
#include <mutex>

#include "platform/securestore/SecureStore.h"

namespace platform {

// A secure store kept in memory only (tests, and sessions that must forget on exit).
class InMemorySecureStore final : public SecureStore {
public:
    explicit InMemorySecureStore(bool available = true) : available_(available) {}

    bool isAvailable() const override { return available_; }
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
    QMap<QString, QString> contents() const;

private:
    bool available_;
    mutable std::mutex mutex_;
    QMap<QString, QString> secrets_;
};

}  // namespace platform
