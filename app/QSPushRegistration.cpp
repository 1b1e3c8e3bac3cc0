/*
 * Turns a set of device facts into the address of one GET request and sends it. requestUrl joins
 * scheme, host, fixed path and the text of queryString, and returns nothing when no usable host
 * results, so its answer has to be checked before it goes to send. send returns at once, and the
 * completion runs later from the event loop.
 */
#include "app/QSPushRegistration.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

namespace {

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString enabledText(bool enabled) { return enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"); }

}  // namespace

QSPushRegistration::QSPushRegistration() : network_(new QNetworkAccessManager(this)) {}

QSPushRegistration::~QSPushRegistration() = default;

QString QSPushRegistration::queryString(const Fields& fields) {
    const std::pair<const char*, QString> pairs[] = {
        {"task", QStringLiteral("register")},
        {"appname", fields.appName},
        {"appversion", fields.appVersion},
        {"deviceuid", fields.deviceUid},
        {"devicetoken", fields.deviceToken},
        {"devicename", fields.deviceName},
        {"devicemodel", fields.deviceModel},
        {"deviceversion", fields.deviceVersion},
        {"pushbadge", enabledText(fields.badgeEnabled)},
        {"pushalert", enabledText(fields.alertEnabled)},
        {"pushsound", enabledText(fields.soundEnabled)},
    };
    QStringList parts;
    for (const auto& [key, value] : pairs) parts << QString::fromLatin1(key) + QLatin1Char('=') + encoded(value);
    return parts.join(QLatin1Char('&'));
}

std::optional<QUrl> QSPushRegistration::requestUrl(const QString& scheme, const QString& host, const Fields& fields) {
    if (host.trimmed().isEmpty()) return std::nullopt;
    QUrl url;
    url.setScheme(scheme);
    // The authority form lets the setting carry a port, as in "localhost:8080".
    url.setAuthority(host.trimmed(), QUrl::StrictMode);
    url.setPath(QStringLiteral("/push/apns.php"));
    // The values are already percent-encoded, so strict mode takes the text as it stands: "A&B"
    // was turned into "A%26B" before it got here.
    url.setQuery(queryString(fields), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url;
}

void QSPushRegistration::send(const QUrl& url, Completion completion) {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    // With this object as context, the handler is dropped if the registration is destroyed first.
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // The reply is still emitting its signal here, so its deletion waits for the event loop.
        reply->deleteLater();
        if (completion) completion(status, body);
    });
}
