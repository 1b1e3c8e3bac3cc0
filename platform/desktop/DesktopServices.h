#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform {

// Opening addresses and files with the desktop's own programs (browser, mail client,
// other applications). Tests install a handler that records instead of launching anything.
class DesktopServices {
public:
    using Handler = std::function<bool(const QUrl& url)>;

    static bool openUrl(const QUrl& url);
    // Whether some program is registered for the address's scheme. Never waits on the desktop:
    // web, mail and file addresses always open; any other scheme is answered from what the
    // desktop said when asked off the main thread (lookUpSchemes), and a scheme not asked
    // about yet answers false while it is looked up.
    static bool canOpenUrl(const QUrl& url);
    // Asks the desktop, on worker threads, which of these schemes have a program.
    static void lookUpSchemes(const QStringList& schemes);
    // Whether the desktop's answer for the scheme is in.
    static bool knowsScheme(const QString& scheme);

    static void setHandler(Handler opener, std::function<bool(const QUrl&)> canOpen = {});
    // Test seam: how the worker threads ask about a scheme (the desktop's MIME database when
    // empty). Forgets every answer so far.
    static void setSchemeProbe(std::function<bool(const QString& scheme)> probe);
};

}  // namespace platform
