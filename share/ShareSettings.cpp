#include "share/ShareSettings.h"

#include "platform/UserDefaults.h"

namespace {
QString keyOf(const QString& name) { return QStringLiteral("Share/") + name; }
}  // namespace

QString ShareSettings::value(const QString& name, const QString& fallback) {
    const QString stored = platform::UserDefaults::standard().getObject(keyOf(name)).toString();
    return stored.isEmpty() ? fallback : stored;
}

void ShareSettings::setValue(const QString& name, const QString& value) {
    platform::UserDefaults::standard().setObject(keyOf(name), value);
}

QUrl ShareSettings::twitterHost() { return QUrl(value(QStringLiteral("TwitterHost"), "https://api.twitter.com")); }

QUrl ShareSettings::facebookGraphHost() {
    return QUrl(value(QStringLiteral("FacebookGraphHost"), "https://graph.facebook.com"));
}

QUrl ShareSettings::facebookLoginPage() {
    return QUrl(value(QStringLiteral("FacebookLoginPage"), "https://www.facebook.com/dialog/oauth"));
}

QString ShareSettings::facebookAppId() { return value(QStringLiteral("FacebookAppId"), QString()); }

QUrl ShareSettings::instagramStorePage() {
    return QUrl(value(QStringLiteral("InstagramStorePage"), "https://apps.apple.com/app/instagram/id389801252"));
}

QUrl ShareSettings::storeProductPage() {
    return QUrl(value(QStringLiteral("StoreProductPage"), "https://apps.apple.com/app/id0"));
}

QUrl ShareSettings::storeReviewList() {
    return QUrl(value(QStringLiteral("StoreReviewList"), "https://apps.apple.com/app/id0?action=write-review"));
}
