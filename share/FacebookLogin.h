#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>

// The browser sign-in of the older Facebook path: the login page opens in the desktop's browser
// and comes back to "fb<application id>://authorize" with the token in the fragment. Only an
// answer to the sign-in this object started (same state value) is taken.
class FacebookLogin {
public:
    enum class Outcome { LoggedIn, Cancelled, Failed };
    using Finished = std::function<void(Outcome outcome)>;

    explicit FacebookLogin(QString applicationId);

    void setAccessToken(const QString& token, const QDateTime& expiry);
    QString accessToken() const { return accessToken_; }
    QDateTime expirationDate() const { return expirationDate_; }
    bool isSessionValid() const;
    void clear();

    // Opens the sign-in page; false when it could not be opened.
    bool authorize(const QStringList& permissions, Finished finished);
    bool isPending() const { return !pendingState_.isEmpty(); }
    // True when the address was the answer to the pending sign-in.
    bool handleOpenURL(const QUrl& url);
    QString callbackScheme() const;

private:
    QString applicationId_;
    QString accessToken_;
    QDateTime expirationDate_;
    QString pendingState_;
    Finished finished_;
};
