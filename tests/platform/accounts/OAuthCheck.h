/*
 * Rebuilds an OAuth 1.0a HMAC-SHA1 signature from a received request, for comparison with the one
 * the client sent. parse() splits the Authorization header into decoded fields;
 * expectedSignature() encodes those fields again, adds the query of the address, and signs the
 * result with the two secrets. The caller compares this with the oauth_signature field.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <utility>

namespace testing_support {

// The server's side of OAuth 1.0a, written out from RFC 5849 on its own (not through the
// client's signer), so a loopback server can check what the client sent.
struct OAuthHeader {
    QMap<QString, QString> fields;  // decoded

    static OAuthHeader parse(const QByteArray& header) {
        OAuthHeader parsed;
        if (!header.startsWith("OAuth ")) return parsed;
        // Splitting comes before decoding, so a comma inside a value, sent as %2C, does not end
        // the item.
        for (const QByteArray& item : header.mid(6).split(',')) {
            const QByteArray trimmed = item.trimmed();
            const int equals = trimmed.indexOf('=');
            if (equals < 0) continue;
            QByteArray value = trimmed.mid(equals + 1);
            if (value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
            parsed.fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(trimmed.left(equals))),
                                 QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
        }
        return parsed;
    }

    // The signature the server expects for this request (base64).
    QByteArray expectedSignature(const QByteArray& method, const QUrl& url, const QString& consumerSecret,
                                 const QString& tokenSecret) const {
        const auto encode = [](const QString& text) { return QUrl::toPercentEncoding(text); };
        QList<std::pair<QByteArray, QByteArray>> parameters;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            // The signature cannot cover itself, and the protocol leaves the realm out.
            if (it.key() == QLatin1String("oauth_signature") || it.key() == QLatin1String("realm")) continue;
            parameters.append({encode(it.key()), encode(it.value())});
        }
        for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            parameters.append({encode(key), encode(value)});
        // Sorted after encoding, because the order is defined on the encoded bytes; pairs with
        // equal names are ordered by value.
        std::sort(parameters.begin(), parameters.end());
        QList<QByteArray> pairs;
        for (const auto& [key, value] : parameters) pairs << key + '=' + value;
        QUrl base = url;
        base.setQuery(QString());
        base.setFragment(QString());
        // Each pair is already encoded and the joined list is encoded again, so size=original
        // appears in the base string as size%3Doriginal.
        const QByteArray baseString = method + '&' + encode(base.toString(QUrl::FullyEncoded)) + '&' +
                                      encode(QString::fromLatin1(pairs.join('&')));
        // The ampersand stays even if a secret is empty.
        const QByteArray key = encode(consumerSecret) + '&' + encode(tokenSecret);
        return QMessageAuthenticationCode::hash(baseString, key, QCryptographicHash::Sha1).toBase64();
    }
};

}  // namespace testing_support
