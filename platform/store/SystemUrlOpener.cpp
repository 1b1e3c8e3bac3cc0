/*
 * Passes addresses to the installed handlers or, without them, to the desktop through
 * QDesktopServices. Both handlers sit in one locked slot and are replaced together, yet each falls
 * back separately when null.
 */
#include "platform/store/SystemUrlOpener.h"

#include <QDesktopServices>
#include "platform/LockedValue.h"
#include "platform/Trace.h"

namespace platform {
namespace {

struct Handlers {
    SystemUrlOpener::Open open;
    SystemUrlOpener::CanOpen canOpen;
};

LockedValue<Handlers>& handlers() {
    static LockedValue<Handlers> slot;
    return slot;
}

bool desktopCanOpen(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}  // namespace

bool SystemUrlOpener::openURL(const QUrl& url) {
    // Tested ahead of the handler, so an invalid address never reaches it; canOpenURL() asks its
    // handler first.
    if (!url.isValid()) {
        MX_TRACE_FAILED();
        return false;
    }
    // Calls a copy, so replacing the handlers meanwhile does not destroy the running one.
    const Open open = handlers().get().open;
    if (open) return open(url);
    return QDesktopServices::openUrl(url);
}

bool SystemUrlOpener::canOpenURL(const QUrl& url) {
    const CanOpen canOpen = handlers().get().canOpen;
    if (canOpen) return canOpen(url);
    return url.isValid() && desktopCanOpen(url);
}

void SystemUrlOpener::setHandlerForTesting(Open open, CanOpen canOpen) {
    handlers().set(Handlers{std::move(open), std::move(canOpen)});
}

}  // namespace platform
