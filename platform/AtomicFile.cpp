#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <mutex>

namespace platform {
namespace {

std::mutex& injectorMutex() {
    static std::mutex mutex;
    return mutex;
}

AtomicFile::FaultInjector& injectorSlot() {
    static AtomicFile::FaultInjector injector;
    return injector;
}

bool injectedFault(const QString& path) {
    std::lock_guard lock(injectorMutex());
    return injectorSlot() && injectorSlot()(path);
}

}  // namespace

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (injectedFault(path)) {
        if (error) *error = QStringLiteral("No space left on device");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

void AtomicFile::setFaultInjector(FaultInjector injector) {
    std::lock_guard lock(injectorMutex());
    injectorSlot() = std::move(injector);
}

}  // namespace platform
