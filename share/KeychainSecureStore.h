#pragma once

#include <QString>

#include "platform/securestore/SecureStore.h"

namespace QKeychain {
class Job;
}

// The secure store over the desktop keyring (QtKeychain). Each call starts a job on the main
// thread and answers from the job's completion signal; when no keyring answers, it says so and
// keeps nothing (there is no fallback file).
class KeychainSecureStore final : public platform::SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Multiplo"));

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& secret, Completion completion) override;
    void remove(const QString& key, Completion completion) override;

    // Installs a keyring store as the process's one unless another is installed already.
    static void installIfNone();

private:
    static Result resultOf(const QKeychain::Job& job);

    QString service_;
};
