/*
 * Signs in through the browser, keeps the resulting token across runs and uploads pictures with
 * it. Construction first moves old settings into the login object, then asks the secure store for
 * saved credentials. Those answers come through callbacks, so isLogedin can turn true some time
 * after construction. Sign-in results pass through loginFinished, which stores a new token before
 * telling the delegate.
 */
#include "share/FaceBookEngine5.h"

#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/securestore/SecureStore.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "share/FaceBookEngineDelegate.h"
#include "share/FacebookRequests.h"
#include "share/ShareSettings.h"

FaceBookEngine5::FaceBookEngine5() : pFaceBook(ShareSettings::facebookAppId()), alive_(std::make_shared<bool>(true)) {
    initialize();
}

// Store callbacks hold their own reference to this flag, so they can still read it after the
// engine is gone.
FaceBookEngine5::~FaceBookEngine5() { *alive_ = false; }

void FaceBookEngine5::initialize() {
    moveLegacyCredentials();
    loadCredentials();
}

// Tokens once kept in the settings file move to the secure store; the plain copies go either way.
void FaceBookEngine5::moveLegacyCredentials() {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Either key alone is enough to go on, so that a leftover half of a pair is removed too.
    if (!defaults.contains(kTokenKey) && !defaults.contains(kExpiryKey)) return;
    const QString token = defaults.getObject(kTokenKey).toString();
    const QDateTime expiry = defaults.getObject(kExpiryKey).toDateTime();
    // Both values were read above, so the plain copies can go before the check below. An unusable
    // pair is thereby dropped as well.
    defaults.remove(kTokenKey);
    defaults.remove(kExpiryKey);
    defaults.synchronize();
    if (token.isEmpty() || !expiry.isValid()) return;
    pFaceBook.setAccessToken(token, expiry);
    storeCredentials();
}

// The login object answers isLogedin; the keyring fills it once, when it has answered.
void FaceBookEngine5::loadCredentials() {
    std::shared_ptr<bool> alive = alive_;
    platform::SecureStore::shared().read(kTokenKey, [this, alive](platform::SecureStore::Result result, const QString& token) {
        // The flag is tested first because nothing reached through this may be touched once the
        // engine is destroyed.
        if (!*alive || result != platform::SecureStore::Result::Done) return;
        platform::SecureStore::shared().read(kExpiryKey, [this, alive, token](platform::SecureStore::Result result, const QString& expiry) {
            // A session that became valid while the store was answering wins over the saved one.
            if (!*alive || result != platform::SecureStore::Result::Done || pFaceBook.isSessionValid()) return;
            pFaceBook.setAccessToken(token, QDateTime::fromString(expiry, Qt::ISODate));
        });
    });
}

void FaceBookEngine5::storeCredentials() {
    const auto told = [](platform::SecureStore::Result result) {
        if (result != platform::SecureStore::Result::Done)
            MX_TRACE("login kept for this session only: %s", qPrintable(platform::SecureStore::describe(result)));
    };
    platform::SecureStore::shared().write(kTokenKey, pFaceBook.accessToken(), told);
    // The expiry is written as UTC in ISO form, the same form loadCredentials parses, so a change
    // of time zone does not shift it.
    platform::SecureStore::shared().write(kExpiryKey, pFaceBook.expirationDate().toUTC().toString(Qt::ISODate), told);
}

bool FaceBookEngine5::isLogedin() { return pFaceBook.isSessionValid(); }

void FaceBookEngine5::startLogin() {
    if (isLogedin()) return;
    const bool opened = pFaceBook.authorize({QStringLiteral("publish_stream")},
                                            [this](FacebookLogin::Outcome outcome) { loginFinished(outcome); });
    // authorize drops its callback when it returns false, so the failure has to be reported here.
    if (!opened) loginFinished(FacebookLogin::Outcome::Failed);
}

void FaceBookEngine5::loginFinished(FacebookLogin::Outcome outcome) {
    if (outcome == FacebookLogin::Outcome::LoggedIn) {
        storeCredentials();
        if (facebookEngineDelegate) facebookEngineDelegate->didFBLogin();
        return;
    }
    // The delegate gets true only when the user cancelled; other failures give false.
    if (facebookEngineDelegate) facebookEngineDelegate->didFBNotLogin(outcome == FacebookLogin::Outcome::Cancelled);
}

void FaceBookEngine5::startLogout() {
    pFaceBook.clear();
    platform::SecureStore::shared().remove(kTokenKey, {});
    platform::SecureStore::shared().remove(kExpiryKey, {});
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The settings copies go too, or the next construction would move them back into the secure
    // store and restore the login.
    defaults.remove(kTokenKey);
    defaults.remove(kExpiryKey);
    defaults.synchronize();
    if (facebookEngineDelegate) facebookEngineDelegate->didFBLogout();
}

bool FaceBookEngine5::openURL(const QUrl& url, const QString&, const QVariant&) {
    return pFaceBook.handleOpenURL(url);
}

void FaceBookEngine5::postPictureToWall(const platform::Image& picture, const QString& caption) {
    // The caption waits in the member for _startUpload. A null picture starts no upload and leaves
    // touches enabled.
    pDisctiption = caption;
    if (!picture.isNull()) _startUpload(picture);
}

void FaceBookEngine5::_startUpload(const platform::Image& picture) {
    setKeyWindowTouchable(false);
    FacebookRequests::uploadPhoto(picture, pDisctiption, {}, pFaceBook.accessToken(), [this](const QString& error) {
        // Touches come back before the delegate is told, on success and on failure, so the
        // delegate finds a window that responds.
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
