/*
 * Moves the photos of an older picture folder into the current one without overwriting a file. The
 * cheap way, renaming the whole folder, is tried first when the target does not exist; failing
 * that, move goes through the entries one by one and counts those that stay. adoptEarlierFolder
 * decides whether a move applies at all.
 */
#include "platform/photos/PhotoFolderMove.h"

#include <fcntl.h>
#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

#include "platform/AppPaths.h"
#include "platform/Trace.h"

namespace platform {
namespace {

// rename(2) replaces an existing target; this never does.
bool renameWithoutReplacing(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

// "name.jpg" -> "name (2).jpg"
QString numberedName(const QFileInfo& entry, int number) {
    const QString suffix = entry.completeSuffix();
    // The whole suffix is kept together: "a.b.jpg" has the suffix "b.jpg", so 6 characters are
    // chopped and number 2 gives "a (2).b.jpg".
    const QString base = suffix.isEmpty() ? entry.fileName() : entry.fileName().chopped(suffix.size() + 1);
    const QString name = QString("%1 (%2)").arg(base).arg(number);
    return suffix.isEmpty() ? name : name + "." + suffix;
}

bool moveEntry(const QFileInfo& entry, const QDir& current) {
    if (renameWithoutReplacing(entry.absoluteFilePath(), current.filePath(entry.fileName()))) return true;
    // errno comes from the rename that just failed: only a taken name is worth another number,
    // from 2 up to 999, and a different error ends the loop at once.
    for (int number = 2; errno == EEXIST && number < 1000; ++number) {
        if (renameWithoutReplacing(entry.absoluteFilePath(), current.filePath(numberedName(entry, number)))) return true;
    }
    MX_TRACE("photo not moved [%s]", qPrintable(entry.absoluteFilePath()));
    return false;
}

}  // namespace

QString PhotoFolderMove::earlierFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Clone Camera";
}

int PhotoFolderMove::move(const QString& earlier, const QString& current) {
    const QFileInfo old(earlier);
    if (!old.isDir() || old.isSymLink() || QFileInfo(current).absoluteFilePath() == old.absoluteFilePath()) return 0;
    if (!QFileInfo::exists(current)) {
        QDir().mkpath(QFileInfo(current).absolutePath());
        if (renameWithoutReplacing(earlier, current)) {
            MX_TRACE("photo library moved to [%s]", qPrintable(current));
            return 0;
        }
    }
    const QDir target(current);
    // The 1 says that something stayed behind; the entries have not been counted at this point.
    if (!QFileInfo(current).isDir() && !QDir().mkpath(current)) return 1;
    int left = 0;
    const QFileInfoList entries =
        QDir(earlier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!moveEntry(entry, target)) ++left;
    }
    // rmdir removes only an empty folder, so an entry added since the listing keeps the old folder
    // in place.
    if (left == 0) QDir().rmdir(earlier);
    return left;
}

void PhotoFolderMove::adoptEarlierFolder() {
    if (!qEnvironmentVariableIsEmpty("MX_PHOTO_LIBRARY_DIR")) return;
    const QString current = AppPaths::photoLibrary();
    // Both folders must share a parent; a library kept elsewhere is left alone.
    if (QFileInfo(current).absolutePath() != QFileInfo(earlierFolder()).absolutePath()) return;
    const int left = move(earlierFolder(), current);
    if (left > 0) MX_TRACE("%d entries stay in [%s]", left, qPrintable(earlierFolder()));
}

}  // namespace platform
