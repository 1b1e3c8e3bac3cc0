#include "platform/desktop/DesktopServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <mutex>

#include "platform/Trace.h"

namespace platform {

namespace {

struct Handlers {
    std::mutex mutex;
    DesktopServices::Handler opener;
    std::function<bool(const QUrl&)> canOpen;
};

Handlers& handlers() {
    static Handlers installed;
    return installed;
}

// A scheme has a program when the desktop's MIME database names a handler for it.
bool desktopHandlesScheme(const QString& scheme) {
    if (scheme == QLatin1String("file") || scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        return true;
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(3000)) return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool DesktopServices::openUrl(const QUrl& url) {
    if (!url.isValid()) {
        MX_TRACE_FAILED();
        return false;
    }
    Handler opener;
    {
        std::lock_guard<std::mutex> lock(handlers().mutex);
        opener = handlers().opener;
    }
    MX_TRACE("open [%s]", qPrintable(url.scheme()));
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

bool DesktopServices::canOpenUrl(const QUrl& url) {
    std::function<bool(const QUrl&)> canOpen;
    {
        std::lock_guard<std::mutex> lock(handlers().mutex);
        canOpen = handlers().canOpen;
    }
    return canOpen ? canOpen(url) : desktopHandlesScheme(url.scheme());
}

void DesktopServices::setHandler(Handler opener, std::function<bool(const QUrl&)> canOpen) {
    std::lock_guard<std::mutex> lock(handlers().mutex);
    handlers().opener = std::move(opener);
    handlers().canOpen = std::move(canOpen);
}

}  // namespace platform
