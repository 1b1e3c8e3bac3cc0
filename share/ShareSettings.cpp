/*
 * Supplies the sharing code with its addresses, identifiers and keys from two separate sources.
 * Build settings go through built(), which takes a process-wide override if there is one and the
 * compiled-in macro otherwise. The two store pages go through value(), which reads the user's
 * settings and falls back to a fixed address. An override therefore has no effect on a store page,
 * and setValue() has none on a build setting.
 */
#include "share/ShareSettings.h"

#include <QHash>
#include <mutex>

#include "platform/UserDefaults.h"

#ifndef MX_TWITTER_API_HOST
#define MX_TWITTER_API_HOST "https://api.twitter.com"
#endif
#ifndef MX_FACEBOOK_GRAPH_HOST
#define MX_FACEBOOK_GRAPH_HOST "https://graph.facebook.com"
#endif
#ifndef MX_FACEBOOK_LOGIN_PAGE
#define MX_FACEBOOK_LOGIN_PAGE "https://www.facebook.com/dialog/oauth"
#endif
#ifndef MX_FACEBOOK_APP_ID
#define MX_FACEBOOK_APP_ID ""
#endif
#ifndef MX_TWITTER_CONSUMER_KEY
#define MX_TWITTER_CONSUMER_KEY ""
#endif
#ifndef MX_TWITTER_CONSUMER_SECRET
#define MX_TWITTER_CONSUMER_SECRET ""
#endif
#ifndef MX_INSTAGRAM_WEB_PAGE
#define MX_INSTAGRAM_WEB_PAGE "https://www.instagram.com/"
#endif

namespace {

QString keyOf(const QString& name) { return QStringLiteral("Share/") + name; }

// The mutex guards the hash; built() and overrideForThisProcess() both hold it for their whole
// body.
struct Overrides {
    std::mutex mutex;
    QHash<QString, QString> values;
};

// Created on first use, so it is ready even when a setting is read during static initialisation.
Overrides& overrides() {
    static Overrides installed;
    return installed;
}

}  // namespace

// An empty stored text counts as not set, so storing an empty string brings the fallback back.
QString ShareSettings::value(const QString& name, const QString& fallback) {
    const QString stored = platform::UserDefaults::standard().getObject(keyOf(name)).toString();
    return stored.isEmpty() ? fallback : stored;
}

QString ShareSettings::built(const QString& name, const char* buildValue) {
    std::lock_guard<std::mutex> lock(overrides().mutex);
    // The hash hands back a copy made under the lock, so a later override cannot change a string
    // already returned.
    return overrides().values.value(name, QString::fromUtf8(buildValue));
}

void ShareSettings::setValue(const QString& name, const QString& value) {
    platform::UserDefaults::standard().setObject(keyOf(name), value);
}

void ShareSettings::overrideForThisProcess(const QString& name, const QString& value) {
    std::lock_guard<std::mutex> lock(overrides().mutex);
    if (value.isEmpty()) overrides().values.remove(name);
    else overrides().values.insert(name, value);
}

QUrl ShareSettings::twitterHost() { return QUrl(built(QStringLiteral("TwitterHost"), MX_TWITTER_API_HOST)); }

QUrl ShareSettings::facebookGraphHost() {
    return QUrl(built(QStringLiteral("FacebookGraphHost"), MX_FACEBOOK_GRAPH_HOST));
}

QUrl ShareSettings::facebookLoginPage() {
    return QUrl(built(QStringLiteral("FacebookLoginPage"), MX_FACEBOOK_LOGIN_PAGE));
}

QString ShareSettings::facebookAppId() { return built(QStringLiteral("FacebookAppId"), MX_FACEBOOK_APP_ID); }

QString ShareSettings::twitterConsumerKey() {
    return built(QStringLiteral("TwitterConsumerKey"), MX_TWITTER_CONSUMER_KEY);
}

QString ShareSettings::twitterConsumerSecret() {
    return built(QStringLiteral("TwitterConsumerSecret"), MX_TWITTER_CONSUMER_SECRET);
}

QUrl ShareSettings::instagramWebPage() {
    return QUrl(built(QStringLiteral("InstagramWebPage"), MX_INSTAGRAM_WEB_PAGE));
}

QUrl ShareSettings::storeProductPage() {
    return QUrl(value(QStringLiteral("StoreProductPage"), "https://apps.apple.com/app/id0"));
}

QUrl ShareSettings::storeReviewList() {
    return QUrl(value(QStringLiteral("StoreReviewList"), "https://apps.apple.com/app/id0?action=write-review"));
}
