#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Writes a whole file or nothing: the bytes go to a hidden temporary file in the same folder,
// which replaces the target (one rename) only once everything is on disk. A failure leaves the
// old file whole and removes the temporary file.
class AtomicFile {
public:
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Whether a folder entry is the temporary file of a write in progress (or of one cut short
    // by a crash); listings leave these out.
    static bool isTemporaryName(const QString& fileName);

    // Removes the temporaries in `folder` (and its subfolders when `recursive`) that belong to
    // no write under way in any process: a write holds a lock on its temporary until it is in
    // place. Returns how many were removed.
    static int removeLeftovers(const QString& folder, bool recursive);

    // Test seam: called before each write is committed; returning true makes that write fail
    // as a full disk would (the temporary file is discarded).
    using FaultInjector = std::function<bool(const QString& path)>;
    static void setFaultInjector(FaultInjector injector);
};

}  // namespace platform
