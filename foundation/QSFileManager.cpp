#include "foundation/QSFileManager.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

bool copyTree(const QString& source, const QString& destination, QString* error) {
    const QFileInfo info(source);
    if (!info.isDir()) {
        if (QFile::copy(source, destination)) return true;
        *error = QString("cannot copy %1 to %2").arg(source, destination);
        return false;
    }
    if (!QDir().mkpath(destination)) {
        *error = QString("cannot create %1").arg(destination);
        return false;
    }
    const QStringList entries = QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (!copyTree(source + "/" + entry, destination + "/" + entry, error)) return false;
    }
    return true;
}

}  // namespace

QSFileManager& QSFileManager::sharedManager() {
    static QSFileManager instance(platform::AppPaths::documents(), platform::UserDefaults::standard());
    return instance;
}

QSFileManager::QSFileManager(QString documentsPath, platform::UserDefaults& userDefaults)
    : docDirPath_(std::move(documentsPath)), userData_(userDefaults) {
    QDir().mkpath(docDirPath_);
}

QString QSFileManager::absolutePath(const QString& relativePath) const {
    return QString("%1/%2").arg(docDirPath_, relativePath);
}

bool QSFileManager::isExitPath(const QString& path) const { return QFileInfo::exists(absolutePath(path)); }

void QSFileManager::createPath(const QString& path) {
    if (!QDir().mkpath(absolutePath(path))) {
        keepError(QString("cannot create folder %1").arg(path));
        MX_TRACE_FAILED();
    }
}

void QSFileManager::makeDir(const QString& path) {
    if (!isExitPath(path)) createPath(path);
}

bool QSFileManager::saveData(const std::optional<QByteArray>& data, const std::optional<QString>& filePath) {
    if (!data || !filePath) return false;
    QString error;
    if (!platform::AtomicFile::write(absolutePath(*filePath), *data, &error)) {
        MX_TRACE("save failed [%s]: %s", qPrintable(*filePath), qPrintable(error));
        return false;
    }
    return true;
}

std::optional<QByteArray> QSFileManager::loadData(const QString& path) const {
    QFile file(absolutePath(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool QSFileManager::saveJpgImage(const platform::Image& image, const QString& filePath, float quality) {
    MX_TRACE("%s", qPrintable(filePath));
    bool saved = false;
    if (!image.isNull()) {
        const QByteArray bytes = platform::JpegCodec::encode(image.uprightPixels(), quality);
        saved = !bytes.isEmpty() && platform::AtomicFile::write(absolutePath(filePath), bytes);
    }
    MX_TRACE(saved ? "File saved" : "File save Failed");
    return saved;
}

platform::Image QSFileManager::loadJpgImage(const QString& fileName, const QString& dir) const {
    const QString fullPath = QString("%1/%2/%3").arg(docDirPath_, dir, fileName);
    MX_TRACE("[%s]", qPrintable(fullPath));
    QFile file(fullPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return platform::Image(platform::JpegCodec::decode(file.readAll()));
}

std::optional<QStringList> QSFileManager::listDocumentPath() {
    std::optional<QStringList> names = listDirPath(QString(), false);
    if (names) MX_TRACE("Documents directory: %s", qPrintable(names->join(", ")));
    return names;
}

std::optional<QStringList> QSFileManager::listDirPath(const QString& path, bool recursive) {
    const QString root = path.isEmpty() ? docDirPath_ : absolutePath(path);
    if (!QFileInfo(root).isDir()) {
        keepError(QString("no folder %1").arg(path));
        return std::nullopt;
    }
    QStringList names;
    const QDir rootDir(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) names << rootDir.relativeFilePath(it.next());
    MX_TRACE("Documents directory: %s", qPrintable(names.join(", ")));
    return names;
}

std::optional<QStringList> QSFileManager::listDirPath(const QString& path) {
    std::optional<QStringList> names = listDirPath(path, true);
    if (names) sortByShotNumber(*names);
    return names;
}

long QSFileManager::shotNumberOf(const QString& name) {
    const qsizetype underscore = name.indexOf('_');
    const QByteArray head = (underscore < 0 ? name : name.left(underscore)).toLocal8Bit();
    // Read the way strtol reads: blanks and a sign allowed, stop at the first non-digit;
    // out-of-range numbers saturate.
    return std::strtol(head.constData(), nullptr, 10);
}

void QSFileManager::sortByShotNumber(QStringList& names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return shotNumberOf(a) < shotNumberOf(b); });
}

bool QSFileManager::removePath(const QString& path) {
    const QString target = absolutePath(path);
    const QFileInfo info(target);
    bool removed = false;
    if (info.isDir() && !info.isSymLink()) removed = QDir(target).removeRecursively();
    else if (info.exists() || info.isSymLink()) removed = QFile::remove(target);
    if (!removed) keepError(QString("cannot remove %1").arg(path));
    MX_TRACE(removed ? "File removed" : "File removed Failed");
    return removed;
}

bool QSFileManager::removeFileAtPath(const QString& dir, const QString& file) {
    return removePath(QString("%1/%2").arg(dir, file));
}

void QSFileManager::removeAllPathInDocuments() {
    const std::optional<QStringList> names = listDirPath(QString(), false);
    if (!names) return;
    for (const QString& name : *names) removePath(name);
}

void QSFileManager::copyPathFrom(const QString& source, const QString& destination) {
    const QString from = absolutePath(source);
    const QString to = absolutePath(destination);
    if (!QFileInfo(from).isReadable()) {
        MX_TRACE("File is not exist");
        return;
    }
    if (QFileInfo::exists(to)) {
        const QString error = QString("%1 exists already").arg(destination);
        keepError(error);
        MX_TRACE("Error[%s]", qPrintable(error));
        return;
    }
    QString error;
    if (!copyTree(from, to, &error)) {
        keepError(error);
        MX_TRACE("Error[%s]", qPrintable(error));
    }
}

bool QSFileManager::saveDictionary(const std::optional<QVariantMap>& dictionary, const std::optional<QString>& path) {
    if (!dictionary || !path) return false;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << *dictionary;
    if (stream.status() != QDataStream::Ok) {
        MX_TRACE("saving dictionary error %s", "serialisation failed");
        return false;
    }
    return platform::AtomicFile::write(absolutePath(*path), bytes);
}

std::optional<QVariantMap> QSFileManager::loadDictionary(const QString& path) const {
    const std::optional<QByteArray> bytes = loadData(path);
    if (!bytes) return std::nullopt;
    QDataStream stream(*bytes);
    stream.setVersion(QDataStream::Qt_6_4);
    QVariantMap dictionary;
    stream >> dictionary;
    if (stream.status() != QDataStream::Ok) return std::nullopt;
    return dictionary;
}

void QSFileManager::setPropertyInt(long long value, const QString& key) { userData_.setInt(key, value); }
long long QSFileManager::getPropertyInt(const QString& key) const { return userData_.getInt(key); }
void QSFileManager::setPropertyFloat(float value, const QString& key) { userData_.setFloat(key, value); }
float QSFileManager::getPropertyFloat(const QString& key) const { return userData_.getFloat(key); }
void QSFileManager::setPropertyBool(bool value, const QString& key) { userData_.setBool(key, value); }
bool QSFileManager::getPropertyBool(const QString& key) const { return userData_.getBool(key); }
void QSFileManager::setPropertyObject(const QVariant& value, const QString& key) { userData_.setObject(key, value); }
QVariant QSFileManager::getPropertyObject(const QString& key) const { return userData_.getObject(key); }

QString QSFileManager::lastError() const {
    std::lock_guard lock(errorMutex_);
    return error_;
}

void QSFileManager::keepError(const QString& error) {
    std::lock_guard lock(errorMutex_);
    error_ = error;
}
