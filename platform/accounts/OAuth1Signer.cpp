/*
 * Signs a web request under OAuth 1.0a with HMAC-SHA1 and formats the result as an Authorization
 * header. The form fields and query items go into the signature alone, while the protocol fields
 * go into both the signature and the header. Nothing is kept between calls, and the nonce and time
 * come from the caller, so equal input gives an equal signature.
 */
#include "platform/accounts/OAuth1Signer.h"

#include <QDateTime>
#include <QOAuth1Signature>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace platform {

namespace {

QOAuth1Signature::HttpRequestMethod methodOf(const QByteArray& method) {
    if (method == "GET") return QOAuth1Signature::HttpRequestMethod::Get;
    if (method == "POST") return QOAuth1Signature::HttpRequestMethod::Post;
    if (method == "PUT") return QOAuth1Signature::HttpRequestMethod::Put;
    if (method == "DELETE") return QOAuth1Signature::HttpRequestMethod::Delete;
    if (method == "HEAD") return QOAuth1Signature::HttpRequestMethod::Head;
    // The comparison is case-sensitive, so "PATCH" and "get" both end here; signedParameters then
    // passes the method's own text to the signature.
    return QOAuth1Signature::HttpRequestMethod::Custom;
}

QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text); }

}  // namespace

OAuth1Signer::Nonce OAuth1Signer::Nonce::fresh() {
    // Each number takes at most 13 digits in base 36, so the nonce is at most 26 letters and
    // digits.
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return {QString::number(a, 36) + QString::number(b, 36), QDateTime::currentSecsSinceEpoch()};
}

QMultiMap<QString, QVariant> OAuth1Signer::signedParameters(const QByteArray& method, const QUrl& url,
                                                            const Credentials& credentials, const Nonce& nonce,
                                                            const QMultiMap<QString, QVariant>& formFields) {
    QMultiMap<QString, QVariant> oauth;
    oauth.insert(QStringLiteral("oauth_consumer_key"), credentials.consumerKey);
    oauth.insert(QStringLiteral("oauth_nonce"), nonce.value);
    oauth.insert(QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1"));
    oauth.insert(QStringLiteral("oauth_timestamp"), QString::number(nonce.timestamp));
    // A request made before any token has been issued goes without this field.
    if (!credentials.token.isEmpty()) oauth.insert(QStringLiteral("oauth_token"), credentials.token);

    QMultiMap<QString, QVariant> signedOnes = oauth;
    for (auto it = formFields.cbegin(); it != formFields.cend(); ++it) signedOnes.insert(it.key(), it.value());
    // Decoded, because the signature encodes the values itself: a "%20" left as it is would be
    // signed as "%2520".
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) signedOnes.insert(key, value);
    QUrl base = url;
    // OAuth signs the address without query and fragment; the query's items are already among the
    // signed parameters.
    base.setQuery(QString());
    base.setFragment(QString());
    QOAuth1Signature signature(base, credentials.consumerSecret, credentials.tokenSecret, methodOf(method), signedOnes);
    if (methodOf(method) == QOAuth1Signature::HttpRequestMethod::Custom) signature.setCustomMethodString(method);
    // Added after signing, since the signature cannot cover itself.
    oauth.insert(QStringLiteral("oauth_signature"), QString::fromLatin1(signature.hmacSha1().toBase64()));
    return oauth;
}

QByteArray OAuth1Signer::authorizationHeader(const QByteArray& method, const QUrl& url, const Credentials& credentials,
                                             const Nonce& nonce, const QMultiMap<QString, QVariant>& formFields,
                                             const QString& realm) {
    const QMultiMap<QString, QVariant> oauth = signedParameters(method, url, credentials, nonce, formFields);
    QList<QByteArray> fields;
    // The realm appears only in the header and is not signed.
    if (!realm.isEmpty()) fields << "realm=\"" + encoded(realm) + "\"";
    // Base64 can hold +, / and =, which are encoded here: "a+/=" becomes "a%2B%2F%3D".
    for (auto it = oauth.cbegin(); it != oauth.cend(); ++it)
        fields << encoded(it.key()) + "=\"" + encoded(it.value().toString()) + "\"";
    return "OAuth " + fields.join(", ");
}

}  // namespace platform
