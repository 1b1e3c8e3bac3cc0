#pragma once

#include <QString>

namespace platform {

// Carries the photo library over from the folder name earlier versions used. Nothing is ever
// replaced: the old folder is renamed when the new one does not exist yet; otherwise each
// entry moves across, under a numbered name where the new folder holds one of that name, and
// whatever cannot move stays where it was.
class PhotoFolderMove {
public:
    // The folder under Pictures that earlier versions saved into.
    static QString earlierFolder();

    // Moves `earlier` into `current`; the number of entries left behind (0 when all moved or
    // there was nothing to move).
    static int move(const QString& earlier, const QString& current);

    // At start: the earlier folder into the photo library, unless the library was set elsewhere.
    static void adoptEarlierFolder();
};

}  // namespace platform
