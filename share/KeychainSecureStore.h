#pragma once

#include <QString>

#include "platform/securestore/SecureStore.h"

// The secure store over the desktop keyring (QtKeychain). When no keyring answers, it reports
// itself unavailable and keeps nothing.
class KeychainSecureStore final : public platform::SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Multiplo"));

    bool isAvailable() const override;
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;

    // Installs a keyring store as the process's one unless another is installed already.
    static void installIfNone();

private:
    QString service_;
    mutable int availability_ = -1;  // unknown, then 0 or 1
};
