/*
 * Keeps the application's folder paths in one shared, mutex-protected set. A path is settled on
 * first read, from a value set earlier, then the environment, then a default, and stays cached
 * until a setter replaces it.
 */
#include "platform/AppPaths.h"

#include <QStandardPaths>
#include <mutex>

namespace platform {
namespace {

struct Paths {
    std::mutex mutex;
    QString documents;
    QString resources;
    QString photoLibrary;
};

Paths& paths() {
    static Paths instance;
    return instance;
}

QString fromEnvironment(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The result is copied while the lock is held, so a setter on another thread cannot change it
// midway. Once the slot is filled, later changes to the environment have no effect.
QString resolved(QString& slot, const char* environment, const QString& fallback) {
    std::lock_guard lock(paths().mutex);
    if (slot.isEmpty()) {
        slot = fromEnvironment(environment);
        if (slot.isEmpty()) slot = fallback;
    }
    return slot;
}

// Assigning an empty path clears the cache, so the next read consults the environment and the
// default again.
void assign(QString& slot, const QString& value) {
    std::lock_guard lock(paths().mutex);
    slot = value;
}

}  // namespace

QString AppPaths::documents() {
    return resolved(paths().documents, "MX_DOCUMENTS_DIR",
                    QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Documents");
}

void AppPaths::setDocuments(const QString& path) { assign(paths().documents, path); }

QString AppPaths::resources() {
    return resolved(paths().resources, "MX_RESOURCES_DIR", QStringLiteral(MX_RESOURCES_DIR));
}

void AppPaths::setResources(const QString& path) { assign(paths().resources, path); }

QString AppPaths::resource(const QString& relativePath) { return resources() + "/" + relativePath; }

QString AppPaths::photoLibrary() {
    return resolved(paths().photoLibrary, "MX_PHOTO_LIBRARY_DIR",
                    QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Multiplo");
}

void AppPaths::setPhotoLibrary(const QString& path) { assign(paths().photoLibrary, path); }

}  // namespace platform
