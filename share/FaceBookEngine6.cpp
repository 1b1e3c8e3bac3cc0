/*
 * Logs in by asking the desktop's account store for access and holding one of its accounts, which
 * then signs the uploads. startLogin asks for access, then for the accounts, and holdLastOf keeps
 * the result. Login results go to the delegate through the main queue, whichever thread the store
 * answers on. The held account and the caption are shared under one mutex.
 */
#include "share/FaceBookEngine6.h"

#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/accounts/AccountStore.h"
#include "share/FaceBookEngineDelegate.h"
#include "share/FacebookRequests.h"
#include "share/PostFailureAlert.h"
#include "share/ShareSettings.h"

FaceBookEngine6::FaceBookEngine6() { initialize(); }

// Access is asked for only when the user turns Facebook on (startLogin), not at launch.
void FaceBookEngine6::initialize() {
    std::lock_guard<std::mutex> lock(mutex_);
    _pFbAccount = {};
    description.clear();
}

// Returns a copy made under the lock, so callers can use it without holding the mutex.
platform::DeviceAccount FaceBookEngine6::heldAccount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return _pFbAccount;
}

bool FaceBookEngine6::isLogedin() { return heldAccount().isValid(); }

void FaceBookEngine6::startLogin() {
    const platform::AccountStore::AccessOptions options{
        ShareSettings::facebookAppId(), {QStringLiteral("publish_stream"), QStringLiteral("publish_actions")},
        QStringLiteral("friends")};
    platform::AccountStore().requestAccess(kAccountType, options, [this](bool granted, const QString&) {
        if (!granted) {
            MX_TRACE("Access not granted");
            // A refusal is reported as not cancelled, the same as access without accounts.
            platform::MainQueue::post([this] { calldidNotLogin(false); });
            return;
        }
        platform::AccountStore().accounts(kAccountType, [this](const std::vector<platform::DeviceAccount>& accounts) {
            holdLastOf(accounts);
        });
    });
}

// Granted without any account is no login: nothing could sign the posts.
void FaceBookEngine6::holdLastOf(const std::vector<platform::DeviceAccount>& accounts) {
    if (accounts.empty()) {
        platform::MainQueue::post([this] { calldidNotLogin(false); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With three accounts in the list, the third is held.
        _pFbAccount = accounts.back();
    }
    // The account is in place before the report is queued, so a delegate that asks isLogedin from
    // didFBLogin sees the login.
    platform::MainQueue::post([this] { calldidFBLogin(); });
}

void FaceBookEngine6::postPictureToWall(const platform::Image& picture, const QString& caption) {
    {
        // The lock must end before uploadImage, which takes the same mutex; locking it twice on
        // one thread is not allowed.
        std::lock_guard<std::mutex> lock(mutex_);
        description = caption;
    }
    uploadImage(picture);
}

void FaceBookEngine6::uploadImage(const platform::Image& picture) {
    QString caption;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        caption = description;
    }
    // heldAccount locks again, hence the closed block above. The empty token makes uploadPhoto
    // rely on the account alone.
    FacebookRequests::uploadPhoto(picture, caption, heldAccount(), QString(), [this](const QString& error) {
        calldidFBReceiveResponse(error);
        // The delegate hears every result, while the alert appears only for a non-empty error.
        if (!error.isEmpty()) PostFailureAlert::show(QStringLiteral("Facebook"), error);
    });
}

void FaceBookEngine6::calldidFBLogin() {
    if (faceBookEngineDelegate) faceBookEngineDelegate->didFBLogin();
}

void FaceBookEngine6::calldidNotLogin(bool cancelled) {
    if (faceBookEngineDelegate) faceBookEngineDelegate->didFBNotLogin(cancelled);
}

void FaceBookEngine6::calldidFBReceiveResponse(const QString& error) {
    if (faceBookEngineDelegate) faceBookEngineDelegate->didFBReceiveResponse(error);
}
