/*
 * Checks that the path names an existing file and asks the desktop to open it, returning its
 * answer; the type identifier is only traced.
 */
#include "platform/handoff/DocumentHandOff.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/Trace.h"
#include "platform/desktop/DesktopServices.h"

namespace platform {

bool DocumentHandOff::presentOpenInMenu() const {
    if (!QFileInfo(filePath_).isFile()) {
        MX_TRACE_FAILED();
        return false;
    }
    MX_TRACE("type[%s]", qPrintable(typeIdentifier_));
    return DesktopServices::openUrl(QUrl::fromLocalFile(filePath_));
}

}  // namespace platform
