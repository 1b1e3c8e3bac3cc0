#include "platform/accounts/SocialRequest.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/securestore/SecureStore.h"

namespace platform {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QHttpPart formField(const QString& name, const QByteArray& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value);
    return part;
}

QHttpPart filePart(const SocialRequest::Part& source) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, source.mimeType);
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(source.name, source.fileName));
    part.setBody(source.data);
    return part;
}

SocialRequest::Response responseOf(QNetworkReply* reply) {
    SocialRequest::Response response;
    response.body = reply->readAll();
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    MX_TRACE("HTTP response status: %i", response.status);
    if (response.status >= 200 && response.status < 300) return response;
    if (response.status > 0) {
        response.error = QStringLiteral("The service answered %1: %2")
                             .arg(response.status)
                             .arg(QString::fromUtf8(response.body.left(200)));
    } else {
        response.error = reply->errorString();
    }
    return response;
}

}  // namespace

SocialRequest::SocialRequest(const QUrl& url, QList<QPair<QString, QString>> parameters)
    : url_(url), parameters_(std::move(parameters)) {}

bool SocialRequest::isAllowedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void SocialRequest::perform(Completion completion) const {
    auto fail = [completion](const QString& why) {
        MainQueue::post([completion, why] {
            if (completion) completion(Response{{}, 0, why});
        });
    };
    if (!isAllowedUrl(url_)) {
        MX_TRACE("refused address [%s]", qPrintable(url_.toString()));
        fail(QStringLiteral("The service address is not a secure one"));
        return;
    }
    const std::optional<QString> token =
        !accessToken_.isEmpty() ? std::optional<QString>(accessToken_)
        : account_.isValid()    ? SecureStore::shared().read(account_.credentialKey())
                                : std::nullopt;
    if (!token || token->isEmpty()) {
        MX_TRACE_FAILED();
        fail(QStringLiteral("The account has no credentials"));
        return;
    }
    SocialRequest copy = *this;
    MainQueue::post([copy, secret = *token, completion] { copy.send(secret, completion); });
}

void SocialRequest::send(const QString& token, Completion completion) const {
    auto* manager = new QNetworkAccessManager();
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, manager);
    for (const auto& [name, value] : parameters_) multipart->append(formField(name, value.toUtf8()));
    for (const Part& part : parts_) multipart->append(filePart(part));
    QNetworkRequest request(url_);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = manager->post(request, multipart);
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, completion] {
        const Response response = responseOf(reply);
        reply->deleteLater();
        manager->deleteLater();
        if (completion) completion(response);
    });
}

}  // namespace platform
