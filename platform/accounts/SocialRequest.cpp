/*
 * Sends a multipart form as a POST and reports one outcome to the completion. Checks on the
 * address, the application key and the credentials come first; a request that passes them is
 * copied onto the main queue, where the body is built and posted. A redirect that may be followed
 * goes through the same sending step again with one less in its allowance. The queued work and the
 * reply handler hold copies of the request, so the original object may be gone before the answer
 * arrives.
 */
#include "platform/accounts/SocialRequest.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/accounts/OAuth1Signer.h"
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

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Reads the body first, since the error text quotes it. The status is 0 when no HTTP answer came,
// because the missing attribute converts to 0; that separates a refusal by the service from a
// network failure.
SocialRequest::Response responseOf(QNetworkReply* reply) {
    SocialRequest::Response response;
    response.body = reply->readAll();
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    MX_TRACE("HTTP response status: %i", response.status);
    // Both tests are needed: a transfer can break after a 200 header has arrived, and such a reply
    // must count as failed.
    if (response.status >= 200 && response.status < 300 && reply->error() == QNetworkReply::NoError) return response;
    if (response.status > 0) {
        // The limit of 200 counts bytes of the body, taken before decoding; the whole body stays
        // in the response.
        response.error = QStringLiteral("The service answered %1: %2")
                             .arg(response.status)
                             .arg(QString::fromUtf8(response.body.left(200)));
    } else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        // Qt aborts a reply whose transfer time-out expires and may report that as a cancelled
        // operation. Nothing here aborts a reply itself, so both codes are read as a time-out.
        response.error = QStringLiteral("The service did not answer in time");
    } else {
        response.error = reply->errorString();
    }
    return response;
}

// Posting the failure keeps the completion from running inside perform, so a caller sees the same
// order of events as with a real answer. Status 0 marks that nothing was received.
void failLater(const SocialRequest::Completion& completion, const QString& why) {
    MainQueue::post([completion, why] {
        if (completion) completion(SocialRequest::Response{{}, 0, why});
    });
}

}  // namespace

SocialRequest::SocialRequest(const QUrl& url, QList<QPair<QString, QString>> parameters)
    : url_(url), parameters_(std::move(parameters)) {}

// Switches to OAuth 1.0a even when a key is empty; perform then fails the request instead of
// falling back to the form field.
void SocialRequest::setOAuth1Consumer(const QString& key, const QString& secret) {
    oauth1_ = true;
    consumerKey_ = key;
    consumerSecret_ = secret;
}

bool SocialRequest::isAllowedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

bool SocialRequest::isSameOrigin(const QUrl& a, const QUrl& b) {
    const auto defaultPort = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

void SocialRequest::perform(Completion completion) const {
    if (!isAllowedUrl(url_)) {
        MX_TRACE("refused address [%s]", qPrintable(url_.toString()));
        failLater(completion, QStringLiteral("The service address is not a secure one"));
        return;
    }
    if (oauth1_ && (consumerKey_.isEmpty() || consumerSecret_.isEmpty())) {
        failLater(completion, QStringLiteral("This build has no application key for the service"));
        return;
    }
    // The keyring may answer after this object has been destroyed, so the callbacks work on a
    // copy.
    SocialRequest copy = *this;
    const auto sendWith = [copy, completion](const AccountSecret& secret) {
        if (!secret.isValid() || (copy.oauth1_ && secret.tokenSecret.isEmpty())) {
            MX_TRACE_FAILED();
            failLater(completion, QStringLiteral("The account has no credentials in the keyring"));
            return;
        }
        // A QNetworkAccessManager belongs to the thread that creates it and needs that thread's
        // event loop, so send is moved to the main queue whatever thread perform or the keyring
        // callback runs on.
        MainQueue::post([copy, secret, completion] { copy.send(copy.url_, secret, kMaxRedirects, completion); });
    };
    // A token set on the request wins, and the keyring is then not read. A failed read and a
    // request with neither token nor account pass an empty secret on to the same check in
    // sendWith.
    if (!accessToken_.isEmpty()) {
        sendWith({accessToken_, QString()});
    } else if (account_.isValid()) {
        SecureStore::shared().read(account_.credentialKey(), [sendWith](SecureStore::Result result, const QString& stored) {
            sendWith(result == SecureStore::Result::Done ? AccountSecret::parse(stored) : AccountSecret());
        });
    } else {
        sendWith({});
    }
}

void SocialRequest::send(const QUrl& url, const AccountSecret& secret, int redirectsLeft, Completion completion) const {
    auto* manager = new QNetworkAccessManager();
    // The manager owns the body, which must outlive the upload; deleting the manager after the
    // reply frees it.
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, manager);
    for (const auto& [name, value] : parameters_) multipart->append(formField(name, value.toUtf8()));
    if (!oauth1_) multipart->append(formField(QStringLiteral("access_token"), secret.token.toUtf8()));
    for (const Part& part : parts_) multipart->append(filePart(part));
    QNetworkRequest request(url);
    // With the manual policy a 3xx reply reaches the handler below, which checks the target before
    // the credentials are sent again.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs_);
    if (oauth1_) {
        const OAuth1Signer::Credentials credentials{consumerKey_, consumerSecret_, secret.token, secret.tokenSecret};
        // The signature covers the address and the nonce, so a followed redirect has to be signed
        // anew here.
        request.setRawHeader("Authorization",
                             OAuth1Signer::authorizationHeader("POST", url, credentials, OAuth1Signer::Nonce::fresh()));
    }
    QNetworkReply* reply = manager->post(request, multipart);
    const SocialRequest copy = *this;
    QObject::connect(reply, &QNetworkReply::finished, manager, [copy, url, secret, redirectsLeft, reply, manager, completion] {
        // Deletion waits for the event loop, so the reply can still be read below although this
        // runs inside its own signal.
        reply->deleteLater();
        manager->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
        if (isRedirect(status) && location.isValid()) {
            const QUrl target = url.resolved(location);
            // Starting from kMaxRedirects = 3, hops are followed at 3, 2 and 1 and refused at 0,
            // so at most four posts go out. The whole form is posted again on each hop.
            if (isSameOrigin(target, url) && isAllowedUrl(target) && redirectsLeft > 0) {
                copy.send(target, secret, redirectsLeft - 1, completion);
                return;
            }
            MX_TRACE("redirect to another origin not followed [%d]", status);
            if (completion)
                completion(Response{{}, status,
                                    QStringLiteral("The service sent the post on to another address (%1); it was "
                                                   "not followed so that the account's credentials stay with %2")
                                        .arg(target.host(), url.host())});
            return;
        }
        // A redirect status without a usable Location also ends here and is reported as an error,
        // being outside 2xx.
        const Response response = responseOf(reply);
        if (completion) completion(response);
    });
}

}  // namespace platform
