/*
 * Hands an address to the desktop only when canOpenURL accepts its scheme, and openURL repeats
 * that test for callers that did not ask.
 */
#include "app/QSDesktopUrlOpener.h"

#include <QDesktopServices>

bool QSDesktopUrlOpener::canOpenURL(const QUrl& url) const {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || schemes_.contains(scheme);
}

bool QSDesktopUrlOpener::openURL(const QUrl& url) {
    if (!canOpenURL(url)) return false;
    return QDesktopServices::openUrl(url);
}
