#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// Temporary files are ".<name>.mxtmp-XXXXXXXX": hidden, and never taken for a shot file.
const QString kTemporaryMarker = QStringLiteral(".mxtmp-");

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

// Creating a temporary and locking it is one step for the sweep of leftovers in this process.
std::mutex& creationMutex() {
    static std::mutex mutex;
    return mutex;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString temporaryPathFor(const QFileInfo& target) {
    const quint32 token = QRandomGenerator::global()->generate();
    return QString("%1/.%2%3%4").arg(target.absolutePath(), target.fileName(), kTemporaryMarker,
                                      QString::number(token, 16).rightJustified(8, '0'));
}

// Creates a fresh temporary file next to the target, locked for as long as it is open; -1 when
// the folder takes no new file.
int createTemporary(const QFileInfo& target, QByteArray* temporaryPath) {
    std::lock_guard lock(creationMutex());
    for (int attempt = 0; attempt < 8; ++attempt) {
        *temporaryPath = QFile::encodeName(temporaryPathFor(target));
        const int fd = ::open(temporaryPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A temporary nobody holds the lock of: its write ended without putting it in place.
bool removeIfAbandoned(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = abandoned && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo target(path);
    if (target.fileName().isEmpty() || target.isDir()) {
        setError(error, QStringLiteral("not a file path: ") + path);
        return false;
    }
    QByteArray temporaryPath;
    const int fd = createTemporary(target, &temporaryPath);
    if (fd < 0) {
        setError(error, systemError());
        return false;
    }
    // The file stays open, and so locked, until it is in place or gone: the sweep of leftovers
    // must not take it for an abandoned one.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) setError(error, systemError());
    if (written && injectedFault(path)) {
        setError(error, QStringLiteral("No space left on device"));
        written = false;
    }
    if (written && ::rename(temporaryPath.constData(), QFile::encodeName(path).constData()) != 0) {
        setError(error, systemError());
        written = false;
    }
    if (!written) ::unlink(temporaryPath.constData());
    ::close(fd);
    return written;
}

bool AtomicFile::isTemporaryName(const QString& fileName) {
    const QString name = fileName.section('/', -1);
    return name.startsWith('.') && name.contains(kTemporaryMarker);
}

int AtomicFile::removeLeftovers(const QString& folder, bool recursive) {
    std::lock_guard lock(creationMutex());
    int removed = 0;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System,
                         recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (isTemporaryName(path) && removeIfAbandoned(path)) ++removed;
    }
    return removed;
}

void AtomicFile::setFaultInjector(FaultInjector injector) {
    std::lock_guard lock(injectorMutex());
    injectorSlot() = std::move(injector);
}

}  // namespace platform
