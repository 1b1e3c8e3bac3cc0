/*
 * Opens the maker's pages through the desktop's address handling. The photo and social pages first
 * try an address in the service's own scheme and fall back to the web page when the desktop cannot
 * open it; the microblog goes straight to the web.
 */
#include "guides/MakerPages.h"

#include <QString>
#include <QUrl>

#include "guides/MakerApps.h"
#include "platform/Trace.h"
#include "platform/desktop/DesktopServices.h"

namespace MakerPages {

namespace {

void openWebPage(const char* address) { platform::DesktopServices::openUrl(QUrl(QString::fromLatin1(address))); }

}  // namespace

void openPhotoPage() {
    const QUrl app(QStringLiteral("instagram://user?username=%1").arg(QString::fromLatin1(MakerApps::kPhotoAccount)));
    // The choice rests on canOpenUrl() alone; the result of openUrl() is not looked at.
    if (platform::DesktopServices::canOpenUrl(app)) platform::DesktopServices::openUrl(app);
    else openWebPage(MakerApps::kPhotoWebPage);
}

void openSocialPage() {
    const QUrl app(QStringLiteral("fb://profile/%1").arg(QString::fromLatin1(MakerApps::kSocialPageId)));
    if (platform::DesktopServices::canOpenUrl(app)) {
        platform::DesktopServices::openUrl(app);
        return;
    }
    MX_TRACE("no facebook app");
    openWebPage(MakerApps::kSocialWebPage);
}

void openMicroblogPage() { openWebPage(MakerApps::kMicroblogWebPage); }

}  // namespace MakerPages
