#pragma once

#include <QMap>
#include <mutex>

#include "platform/securestore/SecureStore.h"

namespace platform {

// A secure store kept in memory only (tests, and sessions that must forget on exit). It answers
// at once, on the caller's thread; made unavailable, it stands for a desktop without a keyring.
class InMemorySecureStore final : public SecureStore {
public:
    explicit InMemorySecureStore(bool available = true) : available_(available) {}

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& secret, Completion completion) override;
    void remove(const QString& key, Completion completion) override;
    QMap<QString, QString> contents() const;

private:
    bool available_;
    mutable std::mutex mutex_;
    QMap<QString, QString> secrets_;
};

}  // namespace platform
