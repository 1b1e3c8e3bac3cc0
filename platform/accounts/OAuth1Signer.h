#pragma once

#include <QByteArray>
#include <QMultiMap>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace platform {

// Signs a request the OAuth 1.0a way (RFC 5849, HMAC-SHA1) through Qt's QOAuth1Signature and
// writes the Authorization header. Form fields of a multipart body are not signed (they are not
// form-urlencoded); the address's query is.
class OAuth1Signer {
public:
    struct Credentials {
        QString consumerKey;
        QString consumerSecret;
        QString token;
        QString tokenSecret;
    };
    struct Nonce {
        QString value;
        qint64 timestamp = 0;  // seconds since 1970
        static Nonce fresh();
    };

    // The oauth_* parameters of the request, oauth_signature included (not yet encoded).
    static QMultiMap<QString, QVariant> signedParameters(const QByteArray& method, const QUrl& url,
                                                         const Credentials& credentials, const Nonce& nonce,
                                                         const QMultiMap<QString, QVariant>& formFields = {});
    static QByteArray authorizationHeader(const QByteArray& method, const QUrl& url, const Credentials& credentials,
                                          const Nonce& nonce, const QMultiMap<QString, QVariant>& formFields = {},
                                          const QString& realm = QString());
};

}  // namespace platform
