#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "platform/accounts/AccountSecret.h"
#include "platform/accounts/DeviceAccount.h"

namespace platform {

// One signed multipart POST to a service, sent through QNetworkAccessManager. Only https is
// spoken, except to this machine's loopback address. Redirects are followed by hand and only
// within the request's own origin (scheme, host and port), so the signature never reaches
// another host or a plain-http address. Any reply outside 2xx, a network error or the time-out
// ends it as failed.
class SocialRequest {
public:
    struct Part {
        QByteArray data;
        QString name;
        QString mimeType;
        QString fileName;
    };
    struct Response {
        QByteArray body;
        int status = 0;
        QString error;  // empty when the service accepted the request
        bool failed() const { return !error.isEmpty(); }
    };
    using Completion = std::function<void(const Response&)>;

    SocialRequest(const QUrl& url, QList<QPair<QString, QString>> parameters);

    void addMultipartData(const Part& part) { parts_.push_back(part); }
    // The account whose secret (from the keyring) signs the request.
    void setAccount(const DeviceAccount& account) { account_ = account; }
    // Signs with this token instead of the account's stored one.
    void setAccessToken(const QString& token) { accessToken_ = token; }
    // OAuth 1.0a with the application's consumer key and secret and the account's token and
    // token secret; without it the token goes as the form field "access_token".
    void setOAuth1Consumer(const QString& key, const QString& secret);
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    // Sends the request; the completion runs on the main thread. Safe from any thread.
    void perform(Completion completion) const;

    static bool isAllowedUrl(const QUrl& url);
    static bool isSameOrigin(const QUrl& a, const QUrl& b);
    static constexpr int kTransferTimeoutMs = 60000;
    static constexpr int kMaxRedirects = 3;

private:
    void send(const QUrl& url, const AccountSecret& secret, int redirectsLeft, Completion completion) const;

    QUrl url_;
    QList<QPair<QString, QString>> parameters_;
    std::vector<Part> parts_;
    DeviceAccount account_;
    QString accessToken_;
    bool oauth1_ = false;
    QString consumerKey_;
    QString consumerSecret_;
    int timeoutMs_ = kTransferTimeoutMs;
};

}  // namespace platform
