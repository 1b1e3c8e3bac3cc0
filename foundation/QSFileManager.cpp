/*
 * Keeps the application's files under one Documents folder and passes settings through to the
 * user-defaults store. A relative path is joined to docDirPath_ and checked by pathInDocuments
 * before the disk is touched, so a path that climbs out is refused. The image and dictionary
 * methods turn values into bytes and back and leave the reading to loadData, while listing and
 * removal meet in listEntries and removePath. Failures come back as false or an empty optional,
 * and keepError stores the text of folder, list, copy and remove errors under errorMutex_.
 */
#include "foundation/QSFileManager.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

// Recurses into folders and stops at the first failure, with the reason in error, which must not
// be null. Entries copied before the failure stay on disk.
bool copyTree(const QString& source, const QString& destination, QString* error) {
    const QFileInfo info(source);
    if (!info.isDir()) {
        // QFile::copy does not overwrite, so an existing destination file counts as a failure.
        if (QFile::copy(source, destination)) return true;
        *error = QString("cannot copy %1 to %2").arg(source, destination);
        return false;
    }
    if (!QDir().mkpath(destination)) {
        *error = QString("cannot create %1").arg(destination);
        return false;
    }
    // Dot files are listed only because of Hidden. Without NoDotAndDotDot the recursion would
    // enter the folder itself and its parent.
    const QStringList entries = QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (platform::AtomicFile::isTemporaryName(entry)) continue;  // not a file yet
        if (!copyTree(source + "/" + entry, destination + "/" + entry, error)) return false;
    }
    return true;
}

// The added slash keeps siblings apart: "/d/ab" is not inside "/d/a", though the bare prefix
// matches. A folder is not inside itself, so callers test equality on their own.
bool isInside(const QString& path, const QString& folder) { return path.startsWith(folder + "/"); }

}  // namespace

QSFileManager& QSFileManager::sharedManager() {
    static QSFileManager instance(platform::AppPaths::documents(), platform::UserDefaults::standard());
    return instance;
}

// docDirPath_ is cleaned once here because pathInDocuments compares cleaned paths with it as text;
// a trailing slash would make those comparisons fail. userDefaults is held by reference and must
// outlive the manager.
QSFileManager::QSFileManager(QString documentsPath, platform::UserDefaults& userDefaults)
    : docDirPath_(QDir::cleanPath(documentsPath)), userData_(userDefaults) {
    QDir().mkpath(docDirPath_);
}

QString QSFileManager::absolutePath(const QString& relativePath) const {
    return QString("%1/%2").arg(docDirPath_, relativePath);
}

// Works on the text alone, so the target need not exist yet. With Documents at "/d", "a/../b"
// gives "/d/b", an empty path gives "/d" itself, and "../x" cleans to "/x" and gives nothing.
std::optional<QString> QSFileManager::pathInDocuments(const QString& relativePath) const {
    const QString joined = QDir::cleanPath(absolutePath(relativePath));
    if (joined == docDirPath_ || isInside(joined, docDirPath_)) return joined;
    MX_TRACE("path leaves Documents [%s]", qPrintable(relativePath));
    return std::nullopt;
}

bool QSFileManager::isExitPath(const QString& path) const {
    const std::optional<QString> target = pathInDocuments(path);
    return target && QFileInfo::exists(*target);
}

// mkpath also creates missing parents and succeeds when the folder is already there, so calling
// this twice does no harm.
void QSFileManager::createPath(const QString& path) {
    const std::optional<QString> target = pathInDocuments(path);
    if (!target || !QDir().mkpath(*target)) {
        keepError(QString("cannot create folder %1").arg(path));
        MX_TRACE_FAILED();
    }
}

// A plain file of that name also counts as existing, and then no folder is made. A path that leads
// out of Documents does not count, so createPath gets it and records the error.
void QSFileManager::makeDir(const QString& path) {
    if (!isExitPath(path)) createPath(path);
}

// Missing data or a missing path is a quiet false. The reason for a failed write goes to the trace
// only, not to lastError.
bool QSFileManager::saveData(const std::optional<QByteArray>& data, const std::optional<QString>& filePath) {
    if (!data || !filePath) return false;
    const std::optional<QString> target = pathInDocuments(*filePath);
    if (!target) return false;
    QString error;
    if (!platform::AtomicFile::write(*target, *data, &error)) {
        MX_TRACE("save failed [%s]: %s", qPrintable(*filePath), qPrintable(error));
        return false;
    }
    return true;
}

// An empty file gives an empty byte array, not nullopt; nullopt means a refused path, a folder or
// a file that cannot be opened.
std::optional<QByteArray> QSFileManager::loadData(const QString& path) const {
    const std::optional<QString> target = pathInDocuments(path);
    if (!target || QFileInfo(*target).isDir()) return std::nullopt;
    QFile file(*target);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool QSFileManager::saveJpgImage(const platform::Image& image, const QString& filePath, float quality) {
    MX_TRACE("%s", qPrintable(filePath));
    bool saved = false;
    const std::optional<QString> target = pathInDocuments(filePath);
    if (!image.isNull() && target) {
        const QByteArray bytes = platform::JpegCodec::encode(image.uprightPixels(), quality);
        // An empty encoding counts as a failure and is never written, so it cannot replace a good
        // picture already at that path.
        saved = !bytes.isEmpty() && platform::AtomicFile::write(*target, bytes);
    }
    MX_TRACE(saved ? "File saved" : "File save Failed");
    return saved;
}

platform::Image QSFileManager::loadJpgImage(const QString& fileName, const QString& dir) const {
    const QString relativePath = QString("%1/%2").arg(dir, fileName);
    MX_TRACE("[%s]", qPrintable(absolutePath(relativePath)));
    const std::optional<QByteArray> bytes = loadData(relativePath);
    if (!bytes) return {};
    return platform::Image(platform::JpegCodec::decode(*bytes));
}

std::optional<QStringList> QSFileManager::listDocumentPath() {
    std::optional<QStringList> names = listEntries(QString(), false);
    if (names) MX_TRACE("Documents directory: %s", qPrintable(names->join(", ")));
    return names;
}

std::optional<QStringList> QSFileManager::listDirPath(const QString& path, bool recursive) {
    std::optional<QStringList> names = listEntries(path, recursive);
    if (names) MX_TRACE("Documents directory: %s", qPrintable(names->join(", ")));
    return names;
}

// The names are relative to the listed folder, not to Documents: a recursive listing of "a" gives
// "b/c.jpg" for "a/b/c.jpg". Callers must put the folder back in front before using a name as a
// path. An empty path lists Documents, and an empty folder gives an empty list, not nullopt.
std::optional<QStringList> QSFileManager::listEntries(const QString& path, bool recursive) {
    const std::optional<QString> root = pathInDocuments(path);
    if (!root || !QFileInfo(*root).isDir()) {
        keepError(QString("no folder %1").arg(path));
        return std::nullopt;
    }
    QStringList names;
    const QDir rootDir(*root);
    // Subdirectories does not follow links to folders, so a link back to a parent cannot make the
    // walk endless.
    QDirIterator it(*root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString entry = rootDir.relativeFilePath(it.next());
        // A write in progress on another thread is not a file yet.
        if (!platform::AtomicFile::isTemporaryName(entry)) names << entry;
    }
    return names;
}

std::optional<QStringList> QSFileManager::listDirPath(const QString& path) {
    std::optional<QStringList> names = listDirPath(path, true);
    if (names) sortByShotNumber(*names);
    return names;
}

// "12_a.jpg" gives 12 and " -3_b" gives -3. A name with no leading number, such as "cover.jpg" or
// "_5", gives 0 and sorts with the zeros.
long QSFileManager::shotNumberOf(const QString& name) {
    const qsizetype underscore = name.indexOf('_');
    const QByteArray head = (underscore < 0 ? name : name.left(underscore)).toLocal8Bit();
    // Read the way strtol reads: blanks and a sign allowed, stop at the first non-digit;
    // out-of-range numbers saturate.
    return std::strtol(head.constData(), nullptr, 10);
}

// Each number is parsed once and kept beside its name, not parsed again at every comparison. The
// stable sort leaves equal numbers in their given order: "10_a", "2_b", "2_a" becomes "2_b",
// "2_a", "10_a", where a text sort would put "10_a" first.
void QSFileManager::sortByShotNumber(QStringList& names) {
    std::vector<std::pair<long, QString>> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) keyed.emplace_back(shotNumberOf(name), name);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < names.size(); ++i) names[i] = keyed[static_cast<size_t>(i)].second;
}

// An entry that does not exist counts as a failure and sets the last error, so callers that do not
// care must ignore the result.
bool QSFileManager::removePath(const QString& path) {
    const std::optional<QString> target = pathInDocuments(path);
    bool removed = false;
    // Documents itself is not an entry to remove.
    if (target && *target != docDirPath_) {
        const QFileInfo info(*target);
        // isDir follows links, so a link to a folder is kept out of this branch: the link itself
        // is removed below and the folder's contents stay. A broken link fails exists(), which is
        // why isSymLink is asked again there.
        if (info.isDir() && !info.isSymLink()) removed = QDir(*target).removeRecursively();
        else if (info.exists() || info.isSymLink()) removed = QFile::remove(*target);
    }
    if (!removed) keepError(QString("cannot remove %1").arg(path));
    MX_TRACE(removed ? "File removed" : "File removed Failed");
    return removed;
}

bool QSFileManager::removeFileAtPath(const QString& dir, const QString& file) {
    return removePath(QString("%1/%2").arg(dir, file));
}

// The names are gathered before the first removal, so the folder is not changed while it is being
// walked. One failed removal does not stop the rest.
void QSFileManager::removeAllPathInDocuments() {
    const std::optional<QStringList> names = listEntries(QString(), false);
    if (!names) return;
    for (const QString& name : *names) removePath(name);
}

int QSFileManager::removeLeftovers() { return platform::AtomicFile::removeLeftovers(docDirPath_, true); }

void QSFileManager::copyPathFrom(const QString& source, const QString& destination) {
    const std::optional<QString> from = pathInDocuments(source);
    const std::optional<QString> to = pathInDocuments(destination);
    if (!from || !to || !QFileInfo(*from).isReadable()) {
        MX_TRACE("File is not exist");
        return;
    }
    QString error;
    // Nothing is merged or replaced: any existing destination is refused, which also covers
    // copying a path onto itself, a case isInside does not catch.
    if (QFileInfo::exists(*to)) error = QString("%1 exists already").arg(destination);
    // A folder copied into itself would grow for ever.
    else if (isInside(*to, *from)) error = QString("%1 lies inside %2").arg(destination, source);
    else copyTree(*from, *to, &error);
    if (!error.isEmpty()) {
        keepError(error);
        MX_TRACE("Error[%s]", qPrintable(error));
    }
}

// An empty map is still written and loads as an empty map; only a missing one is refused.
bool QSFileManager::saveDictionary(const std::optional<QVariantMap>& dictionary, const std::optional<QString>& path) {
    if (!dictionary || !path) return false;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream format depends on this version, so loadDictionary must set the same one. Changing
    // it can make saved files unreadable.
    stream.setVersion(QDataStream::Qt_6_4);
    stream << *dictionary;
    if (stream.status() != QDataStream::Ok) {
        MX_TRACE("saving dictionary error %s", "serialisation failed");
        return false;
    }
    return saveData(bytes, *path);
}

std::optional<QVariantMap> QSFileManager::loadDictionary(const QString& path) const {
    const std::optional<QByteArray> bytes = loadData(path);
    if (!bytes) return std::nullopt;
    QDataStream stream(*bytes);
    stream.setVersion(QDataStream::Qt_6_4);
    QVariantMap dictionary;
    stream >> dictionary;
    // A file that is cut short or empty ends in ReadPastEnd and gives nullopt, so callers do not
    // take it for an empty dictionary.
    if (stream.status() != QDataStream::Ok) return std::nullopt;
    return dictionary;
}

// These accessors take the value first and the key second, while the store takes the key first.
void QSFileManager::setPropertyInt(long long value, const QString& key) { userData_.setInt(key, value); }
long long QSFileManager::getPropertyInt(const QString& key) const { return userData_.getInt(key); }
void QSFileManager::setPropertyFloat(float value, const QString& key) { userData_.setFloat(key, value); }
float QSFileManager::getPropertyFloat(const QString& key) const { return userData_.getFloat(key); }
void QSFileManager::setPropertyBool(bool value, const QString& key) { userData_.setBool(key, value); }
bool QSFileManager::getPropertyBool(const QString& key) const { return userData_.getBool(key); }
void QSFileManager::setPropertyObject(const QVariant& value, const QString& key) { userData_.setObject(key, value); }
QVariant QSFileManager::getPropertyObject(const QString& key) const { return userData_.getObject(key); }

QString QSFileManager::lastError() const {
    // The copy is made while the lock is held, so a keepError on another thread cannot change the
    // text halfway through.
    std::lock_guard lock(errorMutex_);
    return error_;
}

void QSFileManager::keepError(const QString& error) {
    std::lock_guard lock(errorMutex_);
    error_ = error;
}
