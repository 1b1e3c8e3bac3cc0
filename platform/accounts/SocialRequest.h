#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "platform/accounts/DeviceAccount.h"

namespace platform {

// One signed POST to a service, with form parameters and file parts, sent through
// QNetworkAccessManager. Only https is spoken, except to this machine's loopback address.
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
    void setAccount(const DeviceAccount& account) { account_ = account; }
    // Signs with this token instead of the account's stored one.
    void setAccessToken(const QString& token) { accessToken_ = token; }
    // Sends the request; the completion runs on the main thread. Safe from any thread.
    void perform(Completion completion) const;

    static bool isAllowedUrl(const QUrl& url);
    static constexpr int kTransferTimeoutMs = 60000;

private:
    void send(const QString& token, Completion completion) const;

    QUrl url_;
    QList<QPair<QString, QString>> parameters_;
    std::vector<Part> parts_;
    DeviceAccount account_;
    QString accessToken_;
};

}  // namespace platform
