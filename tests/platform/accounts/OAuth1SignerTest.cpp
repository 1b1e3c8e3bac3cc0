/*
 * Checks the request signer in two ways: against the worked example of RFC 5849, whose nonce and
 * timestamp are fixed so that the signature is known, and against the separate server-side
 * calculation in OAuthHeader. In the second way the header is parsed back into fields, and the
 * signature is worked out anew from them and the secrets. A last step looks at fresh nonces, which
 * must differ from call to call.
 */
#include <gtest/gtest.h>

#include "platform/accounts/OAuth1Signer.h"
#include "tests/platform/accounts/OAuthCheck.h"

namespace {

// RFC 5849, section 1.2: the printer's request for the photo "vacation.jpg".
const platform::OAuth1Signer::Credentials kRfcCredentials{
    QStringLiteral("dpf43f3p2l4k3l03"), QStringLiteral("kd94hf93k423kf44"), QStringLiteral("nnch734d00sl2jdk"),
    QStringLiteral("pfkkdhi9sl3r4s00")};
// Nonce and timestamp are part of the signed text, so fixing both makes the signature repeatable.
const platform::OAuth1Signer::Nonce kRfcNonce{QStringLiteral("chapoH"), 137131202};
const QUrl kRfcAddress(QStringLiteral("http://photos.example.net/photos?file=vacation.jpg&size=original"));

TEST(OAuth1Signer, SignsTheWorkedExampleOfRfc5849) {
    const QMultiMap<QString, QVariant> signedOnes =
        platform::OAuth1Signer::signedParameters("GET", kRfcAddress, kRfcCredentials, kRfcNonce);
    EXPECT_EQ(signedOnes.value(QStringLiteral("oauth_signature")).toString(), QStringLiteral("MdpQcU8iPSUjWoN/UDMsK2sui9I="));

    // The realm goes into the header but not into the signature, so the value expected here is the
    // same as without one.
    const QByteArray header = platform::OAuth1Signer::authorizationHeader("GET", kRfcAddress, kRfcCredentials, kRfcNonce,
                                                                          {}, QStringLiteral("Photos"));
    EXPECT_TRUE(header.startsWith("OAuth realm=\"Photos\", "));
    // Header values are percent-encoded: the slash of the base64 text becomes %2F and the closing
    // equals sign %3D.
    EXPECT_TRUE(header.contains("oauth_signature=\"MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D\""));
    const testing_support::OAuthHeader parsed = testing_support::OAuthHeader::parse(header);
    EXPECT_EQ(parsed.fields.value("oauth_consumer_key"), kRfcCredentials.consumerKey);
    EXPECT_EQ(parsed.fields.value("oauth_token"), kRfcCredentials.token);
    EXPECT_EQ(parsed.fields.value("oauth_nonce"), QStringLiteral("chapoH"));
    EXPECT_EQ(parsed.fields.value("oauth_timestamp"), QStringLiteral("137131202"));
}

TEST(OAuth1Signer, AgreesWithTheServersCheckAndChangesWithEverySignedPart) {
    const QUrl address(QStringLiteral("https://api.example.com/1.1/statuses/update_with_media.json"));
    const QByteArray header = platform::OAuth1Signer::authorizationHeader("POST", address, kRfcCredentials, kRfcNonce);
    const testing_support::OAuthHeader parsed = testing_support::OAuthHeader::parse(header);
    EXPECT_EQ(parsed.fields.value("oauth_signature").toLatin1(),
              parsed.expectedSignature("POST", address, kRfcCredentials.consumerSecret, kRfcCredentials.tokenSecret));
    // Changing one input at a time, first the token secret and then the method, shows that the
    // signature depends on each.
    EXPECT_NE(parsed.fields.value("oauth_signature").toLatin1(),
              parsed.expectedSignature("POST", address, kRfcCredentials.consumerSecret, QStringLiteral("other")));
    EXPECT_NE(parsed.fields.value("oauth_signature").toLatin1(),
              parsed.expectedSignature("GET", address, kRfcCredentials.consumerSecret, kRfcCredentials.tokenSecret));

    const platform::OAuth1Signer::Nonce first = platform::OAuth1Signer::Nonce::fresh();
    const platform::OAuth1Signer::Nonce second = platform::OAuth1Signer::Nonce::fresh();
    EXPECT_NE(first.value, second.value);
    EXPECT_GT(first.timestamp, 1600000000);
}

}  // namespace
