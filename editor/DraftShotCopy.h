#pragma once

#include <QStringList>

class QSFileManager;

// Copies a draft's shots into the instance folder and names them. Only thumbnails called
// "<n>_t.dat" count, and ids 1..n must all be present with their shot files; otherwise the copy
// is refused (an empty list) rather than opening half a draft.
class DraftShotCopy {
public:
    static QStringList copyIntoInstance(QSFileManager& files, const QString& draftPath);

private:
    static int countContiguousShots(QSFileManager& files);
};
