/*
 * Builds a hit as one string of key=value pairs joined by '&': the fields shared by all hit types
 * come first, then those of the type, and the finished string goes onto the client's queue.
 */
#include "foundation/QSGoogleAnlayticsTracker.h"

#include <QUrl>

#include "foundation/QSGoogleAnlayticsClient.h"

namespace {

// Encoding the value keeps an '&' or '=' inside it from being read as a separator: a screen named
// "a&b" becomes "&cd=a%26b". The key goes in as it is.
QString field(const char* key, const QString& value) {
    return QLatin1Char('&') + QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

QSGoogleAnlayticsTracker::QSGoogleAnlayticsTracker(QSGoogleAnlayticsClient& client, QString trackingId, QString clientId)
    : client_(client), trackingId_(std::move(trackingId)), clientId_(std::move(clientId)) {}

QString QSGoogleAnlayticsTracker::commonFields(const char* hitType) const {
    return QStringLiteral("v=1") + field("tid", trackingId_) + field("cid", clientId_) + field("t", QString::fromLatin1(hitType));
}

void QSGoogleAnlayticsTracker::sendView(const QString& screenName) {
    client_.enqueueHit(commonFields("screenview") + field("cd", screenName));
}

void QSGoogleAnlayticsTracker::sendEvent(const QString& category, const QString& action, const QString& label,
                                         long long value) {
    QString hit = commonFields("event") + field("ec", category) + field("ea", action);
    if (!label.isEmpty()) hit += field("el", label);
    // Zero is a real value and is sent as "ev=0".
    if (value >= 0) hit += field("ev", QString::number(value));
    client_.enqueueHit(hit);
}

void QSGoogleAnlayticsTracker::sendException(const QString& description, bool fatal) {
    client_.enqueueHit(commonFields("exception") + field("exd", description) + field("exf", fatal ? "1" : "0"));
}
