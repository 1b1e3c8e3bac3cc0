/*
 * Replaces the instance folder's content with a draft's thumbnails and shot files, then checks the
 * copy and returns the shot ids as strings. The check looks at the copied files and not at the
 * draft, so a copy that fell short also ends in an empty list.
 */
#include "editor/DraftShotCopy.h"

#include <QRegularExpression>
#include <set>

#include "foundation/QSFileManager.h"
#include "platform/Trace.h"

namespace {
const QString kInstance = "instance";
}

QStringList DraftShotCopy::copyIntoInstance(QSFileManager& files, const QString& draftPath) {
    files.removePath(kInstance);
    files.createPath(kInstance);
    for (const QString folder : {QString("thumb"), QString("original")})
        files.copyPathFrom(QString("%1/%2").arg(draftPath, folder), QString("%1/%2").arg(kInstance, folder));
    const int count = countContiguousShots(files);
    QStringList ids;
    for (int id = 1; id <= count; ++id) ids << QString::number(id);
    return ids;
}

int DraftShotCopy::countContiguousShots(QSFileManager& files) {
    static const QRegularExpression thumbName("^([1-9][0-9]*)_t\\.dat$");
    const auto names = files.listDirPath(kInstance + "/thumb", false);
    if (!names) {
        MX_TRACE_FAILED();
        return 0;
    }
    std::set<int> ids;
    for (const QString& name : *names) {
        const auto match = thumbName.match(name.section('/', -1));
        if (match.hasMatch()) ids.insert(match.captured(1).toInt());
    }
    const int count = static_cast<int>(ids.size());
    // With n distinct ids, finding 1 to n present proves there are no gaps: ids 1, 2 and 4 give a
    // count of 3, id 3 is missing and the result is 0.
    for (int id = 1; id <= count; ++id) {
        const bool shotPresent = files.isExitPath(QString("%1/original/%2_o.dat").arg(kInstance).arg(id));
        if (!ids.count(id) || !shotPresent) {
            MX_TRACE("draft shot %d missing", id);
            return 0;
        }
    }
    return count;
}
