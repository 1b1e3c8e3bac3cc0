/*
 * Runs one browser sign-in at a time and holds the token it yields. authorize records a random
 * state and a callback, then opens the login page; handleOpenURL later matches the returned
 * address against that state, stores the token and calls back. A non-empty pending state is what
 * marks a sign-in as under way.
 */
#include "share/FacebookLogin.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include "platform/Trace.h"
#include "platform/desktop/DesktopServices.h"
#include "share/ShareSettings.h"

FacebookLogin::FacebookLogin(QString applicationId) : applicationId_(std::move(applicationId)) {}

void FacebookLogin::setAccessToken(const QString& token, const QDateTime& expiry) {
    accessToken_ = token;
    expirationDate_ = expiry;
}

// The expiry must lie strictly in the future, so a session ends by itself without a call to clear.
bool FacebookLogin::isSessionValid() const {
    return !accessToken_.isEmpty() && expirationDate_.isValid() &&
           expirationDate_ > QDateTime::currentDateTimeUtc();
}

void FacebookLogin::clear() {
    accessToken_.clear();
    expirationDate_ = QDateTime();
}

QString FacebookLogin::callbackScheme() const { return QStringLiteral("fb") + applicationId_; }

bool FacebookLogin::authorize(const QStringList& permissions, Finished finished) {
    if (applicationId_.isEmpty()) {
        MX_TRACE("no application id");
        return false;
    }
    // A second call replaces the state and callback, so an answer to the earlier page no longer
    // matches.
    pendingState_ = QString::number(QRandomGenerator::system()->generate64(), 16);
    finished_ = std::move(finished);
    QUrl page = ShareSettings::facebookLoginPage();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), applicationId_);
    query.addQueryItem(QStringLiteral("redirect_uri"), callbackScheme() + QStringLiteral("://authorize"));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
    query.addQueryItem(QStringLiteral("scope"), permissions.join(','));
    query.addQueryItem(QStringLiteral("state"), pendingState_);
    page.setQuery(query);
    if (platform::DesktopServices::openUrl(page)) return true;
    // Undone so that isPending does not report a sign-in whose page never opened.
    pendingState_.clear();
    finished_ = {};
    return false;
}

bool FacebookLogin::handleOpenURL(const QUrl& url) {
    if (!isPending() || url.scheme().compare(callbackScheme(), Qt::CaseInsensitive) != 0) return false;
    const QUrlQuery answer(url.fragment().isEmpty() ? url.query() : url.fragment());
    // A mismatch leaves the sign-in pending, so the right answer can still arrive.
    if (answer.queryItemValue(QStringLiteral("state")) != pendingState_) {
        MX_TRACE("answer without the sign-in's state ignored");
        return false;
    }
    // State and callback are cleared before the call below, so the callback may start a new
    // sign-in without it being wiped afterwards.
    pendingState_.clear();
    Finished finished = std::move(finished_);
    finished_ = {};
    const QString token = answer.queryItemValue(QStringLiteral("access_token"));
    // A missing or unreadable number becomes 0 and fails the check below; 3600 gives a session of
    // one hour from now.
    const qint64 lifetime = answer.queryItemValue(QStringLiteral("expires_in")).toLongLong();
    Outcome outcome = Outcome::Failed;
    if (!token.isEmpty() && lifetime > 0) {
        setAccessToken(token, QDateTime::currentDateTimeUtc().addSecs(lifetime));
        outcome = Outcome::LoggedIn;
    } else if (answer.queryItemValue(QStringLiteral("error_reason")) == QLatin1String("user_denied")) {
        outcome = Outcome::Cancelled;
    }
    if (finished) finished(outcome);
    return true;
}
