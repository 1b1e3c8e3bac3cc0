#include "share/FaceBookEngine5.h"

#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/securestore/SecureStore.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "share/FaceBookEngineDelegate.h"
#include "share/FacebookRequests.h"
#include "share/ShareSettings.h"

FaceBookEngine5::FaceBookEngine5() : pFaceBook(ShareSettings::facebookAppId()) { initialize(); }

void FaceBookEngine5::initialize() { moveLegacyCredentials(); }

// Tokens once kept in the settings file move to the secure store; the plain copies go either way.
void FaceBookEngine5::moveLegacyCredentials() {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    if (!defaults.contains(kTokenKey) && !defaults.contains(kExpiryKey)) return;
    platform::SecureStore& secure = platform::SecureStore::shared();
    const QString token = defaults.getObject(kTokenKey).toString();
    const QDateTime expiry = defaults.getObject(kExpiryKey).toDateTime();
    if (!token.isEmpty() && expiry.isValid() && !secure.read(kTokenKey)) {
        secure.write(kTokenKey, token);
        secure.write(kExpiryKey, expiry.toUTC().toString(Qt::ISODate));
    }
    defaults.remove(kTokenKey);
    defaults.remove(kExpiryKey);
    defaults.synchronize();
}

void FaceBookEngine5::storeCredentials() {
    platform::SecureStore& secure = platform::SecureStore::shared();
    if (!secure.write(kTokenKey, pFaceBook.accessToken()) ||
        !secure.write(kExpiryKey, pFaceBook.expirationDate().toUTC().toString(Qt::ISODate))) {
        MX_TRACE("no keyring: the login lasts for this session only");
    }
}

bool FaceBookEngine5::isLogedin() {
    moveLegacyCredentials();
    platform::SecureStore& secure = platform::SecureStore::shared();
    const std::optional<QString> token = secure.read(kTokenKey);
    const std::optional<QString> expiry = secure.read(kExpiryKey);
    if (token && expiry) pFaceBook.setAccessToken(*token, QDateTime::fromString(*expiry, Qt::ISODate));
    return pFaceBook.isSessionValid();
}

void FaceBookEngine5::startLogin() {
    if (isLogedin()) return;
    const bool opened = pFaceBook.authorize({QStringLiteral("publish_stream")},
                                            [this](FacebookLogin::Outcome outcome) { loginFinished(outcome); });
    if (!opened) loginFinished(FacebookLogin::Outcome::Failed);
}

void FaceBookEngine5::loginFinished(FacebookLogin::Outcome outcome) {
    if (outcome == FacebookLogin::Outcome::LoggedIn) {
        storeCredentials();
        if (facebookEngineDelegate) facebookEngineDelegate->didFBLogin();
        return;
    }
    if (facebookEngineDelegate) facebookEngineDelegate->didFBNotLogin(outcome == FacebookLogin::Outcome::Cancelled);
}

void FaceBookEngine5::startLogout() {
    pFaceBook.clear();
    platform::SecureStore::shared().remove(kTokenKey);
    platform::SecureStore::shared().remove(kExpiryKey);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.remove(kTokenKey);
    defaults.remove(kExpiryKey);
    defaults.synchronize();
    if (facebookEngineDelegate) facebookEngineDelegate->didFBLogout();
}

bool FaceBookEngine5::openURL(const QUrl& url, const QString&, const QVariant&) {
    return pFaceBook.handleOpenURL(url);
}

void FaceBookEngine5::postPictureToWall(const platform::Image& picture, const QString& caption) {
    pDisctiption = caption;
    if (!picture.isNull()) _startUpload(picture);
}

void FaceBookEngine5::_startUpload(const platform::Image& picture) {
    setKeyWindowTouchable(false);
    FacebookRequests::uploadPhoto(picture, pDisctiption, {}, pFaceBook.accessToken(), [this](const QString& error) {
        setKeyWindowTouchable(true);
        if (facebookEngineDelegate) facebookEngineDelegate->didFBReceiveResponse(error);
    });
}

// The feed dialog needs the browser flow's web dialog, which this desktop build does not offer.
void FaceBookEngine5::postToWall() { MX_TRACE("feed dialog not offered"); }

void FaceBookEngine5::setKeyWindowTouchable(bool touchable) {
    platform::Window* window = platform::Window::keyWindow();
    if (window && window->view()) window->view()->setUserInteractionEnabled(touchable);
}
