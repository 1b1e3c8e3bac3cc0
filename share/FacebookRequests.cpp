/*
 * Builds a multipart request with a picture and its caption, and hands the outcome to the caller
 * as an error text. Either the account or the access token identifies the user, depending on the
 * engine that calls.
 */
#include "share/FacebookRequests.h"

#include <QBuffer>

#include "platform/accounts/SocialRequest.h"
#include "share/ShareSettings.h"

namespace {

QByteArray pngOf(const platform::Image& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.uprightPixels().save(&buffer, "PNG");
    return bytes;
}

}  // namespace

void FacebookRequests::uploadPhoto(const platform::Image& picture, const QString& caption,
                                   const platform::DeviceAccount& account, const QString& accessToken,
                                   Completion completion) {
    QUrl url = ShareSettings::facebookGraphHost();
    url.setPath(kPhotosPath);
    platform::SocialRequest request(url, {{QStringLiteral("message"), caption}});
    request.addMultipartData(
        {pngOf(picture), QStringLiteral("source"), QStringLiteral("image/png"), QStringLiteral("TestImage.png")});
    request.setAccount(account);
    // FaceBookEngine5 passes a token with an empty account, FaceBookEngine6 an account with an
    // empty token.
    if (!accessToken.isEmpty()) request.setAccessToken(accessToken);
    // The completion is captured by value, so it stays valid if the answer comes after this
    // function returns.
    request.perform([completion](const platform::SocialRequest::Response& response) {
        if (completion) completion(response.error);
    });
}
