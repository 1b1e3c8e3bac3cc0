#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opening addresses and files with the desktop's own programs (browser, mail client,
// other applications). Tests install a handler that records instead of launching anything.
class DesktopServices {
public:
    using Handler = std::function<bool(const QUrl& url)>;

    static bool openUrl(const QUrl& url);
    // Whether some program is registered for the address's scheme.
    static bool canOpenUrl(const QUrl& url);

    static void setHandler(Handler opener, std::function<bool(const QUrl&)> canOpen = {});
};

}  // namespace platform
