#include "platform/store/SystemUrlOpener.h"

#include <QDesktopServices>
#include <mutex>

#include "platform/Trace.h"

namespace platform {
namespace {

struct Handlers {
    std::mutex lock;
    SystemUrlOpener::Open open;
    SystemUrlOpener::CanOpen canOpen;
};

Handlers& handlers() {
    static Handlers instance;
    return instance;
}

bool desktopCanOpen(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}  // namespace

bool SystemUrlOpener::openURL(const QUrl& url) {
    if (!url.isValid()) {
        MX_TRACE_FAILED();
        return false;
    }
    Open open;
    {
        std::lock_guard guard(handlers().lock);
        open = handlers().open;
    }
    if (open) return open(url);
    return QDesktopServices::openUrl(url);
}

bool SystemUrlOpener::canOpenURL(const QUrl& url) {
    CanOpen canOpen;
    {
        std::lock_guard guard(handlers().lock);
        canOpen = handlers().canOpen;
    }
    if (canOpen) return canOpen(url);
    return url.isValid() && desktopCanOpen(url);
}

void SystemUrlOpener::setHandlerForTesting(Open open, CanOpen canOpen) {
    std::lock_guard guard(handlers().lock);
    handlers().open = std::move(open);
    handlers().canOpen = std::move(canOpen);
}

}  // namespace platform
