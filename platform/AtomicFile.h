#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Writes a whole file or nothing: the bytes go to a temporary file in the same folder, which
// replaces the target only once everything is on disk. A failure leaves the old file whole.
class AtomicFile {
public:
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Test seam: called before each write is committed; returning true makes that write fail
    // as a full disk would (the temporary file is discarded).
    using FaultInjector = std::function<bool(const QString& path)>;
    static void setFaultInjector(FaultInjector injector);
};

}  // namespace platform
