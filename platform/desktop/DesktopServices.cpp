/*
 * Opens addresses through an installed handler or the desktop, and answers whether a scheme has a
 * program from a cache filled by pool threads. canOpenUrl() replies at once and, for an unknown
 * scheme, starts a lookup whose result serves later calls. Handlers, cache and pending lookups
 * share one mutex, which is released before a handler or probe is called.
 */
#include "platform/desktop/DesktopServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <map>
#include <mutex>
#include <set>

#include "platform/Trace.h"

namespace platform {

namespace {

struct Handlers {
    std::mutex mutex;
    DesktopServices::Handler opener;
    std::function<bool(const QUrl&)> canOpen;
    std::function<bool(const QString&)> probe;
    std::map<QString, bool> known;  // the desktop's answers by scheme
    std::set<QString> asking;       // schemes a worker is asking about
    int generation = 0;             // answers of an earlier probe are not kept
};

Handlers& handlers() {
    // Built on first use; the language makes that initialisation thread-safe.
    static Handlers installed;
    return installed;
}

bool alwaysOpens(const QString& scheme) {
    return scheme == QLatin1String("file") || scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

// A scheme has a program when the desktop's MIME database names a handler for it. Runs a
// program and waits for it: only ever on a worker thread.
bool desktopHandlesScheme(const QString& scheme) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    // A program that fails to start or takes over three seconds counts as no handler, and that
    // answer is cached like any other.
    if (!query.waitForFinished(3000)) return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool DesktopServices::openUrl(const QUrl& url) {
    if (!url.isValid()) {
        MX_TRACE_FAILED();
        return false;
    }
    // Copied under the lock and called outside it: the mutex is not recursive, so a handler
    // calling back into this class would otherwise deadlock.
    Handler opener;
    {
        std::lock_guard<std::mutex> lock(handlers().mutex);
        opener = handlers().opener;
    }
    MX_TRACE("open [%s]", qPrintable(url.scheme()));
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

bool DesktopServices::canOpenUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    std::function<bool(const QUrl&)> canOpen;
    {
        std::lock_guard<std::mutex> lock(handlers().mutex);
        canOpen = handlers().canOpen;
        // An installed canOpen decides for every scheme, even http, and bypasses the cache.
        if (!canOpen) {
            if (alwaysOpens(scheme)) return true;
            const auto answer = handlers().known.find(scheme);
            if (answer != handlers().known.end()) return answer->second;
        }
    }
    if (canOpen) return canOpen(url);
    // An address without a scheme answers false and starts no lookup.
    if (!scheme.isEmpty()) lookUpSchemes({scheme});
    return false;
}

void DesktopServices::lookUpSchemes(const QStringList& schemes) {
    for (const QString& name : schemes) {
        const QString scheme = name.toLower();
        int generation = 0;
        std::function<bool(const QString&)> probe;
        {
            std::lock_guard<std::mutex> lock(handlers().mutex);
            // The insert fails when the scheme is already being asked about, so repeated calls do
            // not start a second worker for it.
            if (alwaysOpens(scheme) || handlers().known.count(scheme) || !handlers().asking.insert(scheme).second) continue;
            generation = handlers().generation;
            probe = handlers().probe;
        }
        QThreadPool::globalInstance()->start([scheme, generation, probe] {
            const bool opens = probe ? probe(scheme) : desktopHandlesScheme(scheme);
            std::lock_guard<std::mutex> lock(handlers().mutex);
            // A worker started at generation 0 finds 1 after the probe is replaced and drops its
            // answer. It leaves the asking entry alone too, as that may now belong to a newer
            // lookup.
            if (generation != handlers().generation) return;
            handlers().known[scheme] = opens;
            handlers().asking.erase(scheme);
        });
    }
}

bool DesktopServices::knowsScheme(const QString& scheme) {
    std::lock_guard<std::mutex> lock(handlers().mutex);
    // True means an answer exists, even if that answer is that no program handles the scheme.
    return alwaysOpens(scheme.toLower()) || handlers().known.count(scheme.toLower()) > 0;
}

void DesktopServices::setSchemeProbe(std::function<bool(const QString& scheme)> probe) {
    std::lock_guard<std::mutex> lock(handlers().mutex);
    handlers().probe = std::move(probe);
    handlers().known.clear();
    // Lets schemes still being asked about be asked again with the new probe.
    handlers().asking.clear();
    ++handlers().generation;
}

// Empty functions bring back the desktop's own behaviour.
void DesktopServices::setHandler(Handler opener, std::function<bool(const QUrl&)> canOpen) {
    std::lock_guard<std::mutex> lock(handlers().mutex);
    handlers().opener = std::move(opener);
    handlers().canOpen = std::move(canOpen);
}

}  // namespace platform
