#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Hands addresses to the desktop (browser, mail client, other programs). Tests replace the
// handler with a recording one so that nothing leaves the machine.
//
//   SystemUrlOpener::setHandlerForTesting([&](const QUrl& url) { opened << url; return true; },
//                                         [&](const QUrl& url) { return url.scheme() == "https"; });
class SystemUrlOpener {
public:
    using Open = std::function<bool(const QUrl&)>;
    using CanOpen = std::function<bool(const QUrl&)>;

    // False when the address is not a valid one or nothing took it.
    static bool openURL(const QUrl& url);
    // Web and mail addresses open everywhere; other schemes only where a handler is known.
    static bool canOpenURL(const QUrl& url);

    // Null handlers return to the desktop's.
    static void setHandlerForTesting(Open open, CanOpen canOpen);
};

}  // namespace platform
