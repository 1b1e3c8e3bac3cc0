/*
 * Declares the engine that relies on a desktop account, so it keeps no token or expiry of its own.
 * Being logged in means that the held account is valid.
 */
#pragma once

#include <mutex>
#include <vector>

#include "platform/accounts/DeviceAccount.h"
#include "share/FaceBookEngineProtocol.h"

// Posts through the Facebook account the user added to the desktop's account list.
class FaceBookEngine6 final : public FaceBookEngineProtocol {
public:
    FaceBookEngine6();

    void initialize();
    void postToWall() override {}
    void postPictureToWall(const platform::Image& picture, const QString& caption) override;
    void startLogin() override;
    bool isLogedin() override;
    void startLogout() override {}
    // Sign-in here opens no browser page, so no address is an answer to it and each is left to
    // others.
    bool openURL(const QUrl&, const QString&, const QVariant&) override { return false; }
    void setDelegate(FaceBookEngineDelegate* delegate) override { faceBookEngineDelegate = delegate; }

    void uploadImage(const platform::Image& picture);
    void calldidFBLogin();
    void calldidNotLogin(bool cancelled);
    void calldidFBReceiveResponse(const QString& error);

    static constexpr const char* kAccountType = "facebook";

private:
    platform::DeviceAccount heldAccount() const;
    void holdLastOf(const std::vector<platform::DeviceAccount>& accounts);

    FaceBookEngineDelegate* faceBookEngineDelegate = nullptr;
    // Guards the account and the caption below, not the delegate pointer. It is mutable so that
    // the const heldAccount can lock it.
    mutable std::mutex mutex_;
    platform::DeviceAccount _pFbAccount;
    QString description;
};
