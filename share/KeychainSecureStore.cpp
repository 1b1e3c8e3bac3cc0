#include "share/KeychainSecureStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include "platform/Trace.h"

namespace {

// QtKeychain answers through signals; each call here waits for its job in a local loop.
bool runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

bool KeychainSecureStore::isAvailable() const {
    if (availability_ < 0) {
        QKeychain::ReadPasswordJob probe(service_);
        probe.setKey(QStringLiteral("probe"));
        runJob(probe);
        availability_ = probe.error() == QKeychain::NoBackendAvailable || probe.error() == QKeychain::OtherError ? 0 : 1;
        if (availability_ == 0) MX_TRACE("no keyring: %s", qPrintable(probe.errorString()));
    }
    return availability_ == 1;
}

std::optional<QString> KeychainSecureStore::read(const QString& key) {
    if (!isAvailable()) return std::nullopt;
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    if (!runJob(job)) return std::nullopt;
    return job.textData();
}

bool KeychainSecureStore::write(const QString& key, const QString& secret) {
    if (!isAvailable()) return false;
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(secret);
    if (runJob(job)) return true;
    MX_TRACE_FAILED();
    return false;
}

bool KeychainSecureStore::remove(const QString& key) {
    if (!isAvailable()) return false;
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    return runJob(job);
}

void KeychainSecureStore::installIfNone() {
    if (!platform::SecureStore::hasShared()) platform::SecureStore::setShared(std::make_shared<KeychainSecureStore>());
}
