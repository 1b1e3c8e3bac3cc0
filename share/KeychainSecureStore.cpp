/*
 * Reads, writes and deletes secrets as QtKeychain jobs under one service name. The three calls
 * take the same path: the arguments are copied into a lambda, the lambda runs on the main thread,
 * and a job started there reports through its finished signal. The signal handler turns the job's
 * error into a Result with resultOf() and passes it to the completion, if there is one.
 */
#include "share/KeychainSecureStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <qt6keychain/keychain.h>

#include "platform/MainQueue.h"
#include "platform/Trace.h"

namespace {

// Jobs live on the main thread, whose event loop carries their bus traffic; callers elsewhere
// are answered from there.
void onMainThread(std::function<void()> start) {
    if (platform::MainQueue::isMainThread()) start();
    else platform::MainQueue::post(std::move(start));
}

// QtKeychain reports a desktop without any secret service only as an unknown error.
bool anyKeyringOnTheBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    // One registered name is enough. A service that could be started on demand but is not running
    // now does not count.
    for (const char* service : {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd6"}) {
        if (bus.interface()->isServiceRegistered(QString::fromLatin1(service)).value()) return true;
    }
    return false;
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

KeychainSecureStore::Result KeychainSecureStore::resultOf(const QKeychain::Job& job) {
    switch (job.error()) {
    case QKeychain::NoError: return Result::Done;
    case QKeychain::EntryNotFound: return Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: return Result::NoKeyring;
    default: break;
    }
    // Reached only for errors without a Result of their own, so a missing entry or a missing
    // backend leaves no trace line.
    MX_TRACE("keyring: %s", qPrintable(job.errorString()));
    // OtherError with none of the services on the bus becomes NoKeyring; the same error while,
    // say, org.kde.kwalletd6 is registered stays Failed.
    return job.error() == QKeychain::OtherError && !anyKeyringOnTheBus() ? Result::NoKeyring : Result::Failed;
}

void KeychainSecureStore::read(const QString& key, ReadCompletion completion) {
    // The service name is copied rather than reached through this, because the lambda may run
    // later, when the store could already be gone.
    onMainThread([service = service_, key, completion = std::move(completion)] {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        // QtKeychain jobs delete themselves after finishing by default, so the job is read inside
        // the handler and not kept beyond it.
        QObject::connect(job, &QKeychain::Job::finished, [job, completion](QKeychain::Job*) {
            if (completion) completion(resultOf(*job), job->textData());
        });
        job->start();
    });
}

void KeychainSecureStore::write(const QString& key, const QString& secret, Completion completion) {
    onMainThread([service = service_, key, secret, completion = std::move(completion)] {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(secret);
        QObject::connect(job, &QKeychain::Job::finished, [job, completion](QKeychain::Job*) {
            if (completion) completion(resultOf(*job));
        });
        job->start();
    });
}

void KeychainSecureStore::remove(const QString& key, Completion completion) {
    onMainThread([service = service_, key, completion = std::move(completion)] {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, [job, completion](QKeychain::Job*) {
            if (completion) completion(resultOf(*job));
        });
        job->start();
    });
}

void KeychainSecureStore::installIfNone() {
    if (!platform::SecureStore::hasShared()) platform::SecureStore::setShared(std::make_shared<KeychainSecureStore>());
}
