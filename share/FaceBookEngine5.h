/*
 * Declares the browser-based engine, which combines a login object for the current session with
 * stored credentials that outlive it. Construction starts loading them, and sign-in, logout and
 * upload work on the same login object.
 */
#pragma once

#include <memory>

#include "share/FaceBookEngineProtocol.h"
#include "share/FacebookLogin.h"

// The older Facebook path: a browser sign-in whose token and expiry are kept in the secure store
// under "FBAccessTokenKey" and "FBExpirationDateKey".
class FaceBookEngine5 final : public FaceBookEngineProtocol {
public:
    FaceBookEngine5();
    ~FaceBookEngine5() override;

    void initialize();
    void postToWall() override;
    void postPictureToWall(const platform::Image& picture, const QString& caption) override;
    void startLogin() override;
    bool isLogedin() override;
    void startLogout() override;
    bool openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) override;
    // The pointer is not owned: the delegate must outlive its use here or be replaced with null,
    // which silences the reports.
    void setDelegate(FaceBookEngineDelegate* delegate) override { facebookEngineDelegate = delegate; }

    // These names serve both the old settings entries and the secure store, so changing them loses
    // saved logins.
    static constexpr const char* kTokenKey = "FBAccessTokenKey";
    static constexpr const char* kExpiryKey = "FBExpirationDateKey";

private:
    void moveLegacyCredentials();
    void storeCredentials();
    void loadCredentials();
    void loginFinished(FacebookLogin::Outcome outcome);
    void _startUpload(const platform::Image& picture);
    void setKeyWindowTouchable(bool touchable);

    FaceBookEngineDelegate* facebookEngineDelegate = nullptr;
    FacebookLogin pFaceBook;
    QString pDisctiption;
    // True while the engine exists; pending store reads share it and check it before using the
    // engine.
    std::shared_ptr<bool> alive_;
};
