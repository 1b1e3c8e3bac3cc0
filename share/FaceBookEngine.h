#pragma once

#include <memory>

#include "share/FaceBookEngineProtocol.h"

// The one Facebook engine of the process: the older browser sign-in before system version 6,
// the desktop account from 6 on. Chosen at first use, then kept.
class FaceBookEngine final : public FaceBookEngineProtocol {
public:
    static FaceBookEngine& sharedInstance();

    void postToWall() override {}
    void postPictureToWall(const platform::Image& picture, const QString& caption) override;
    void startLogin() override;
    bool isLogedin() override;
    void startLogout() override;
    // The engine's own answer: an address it did not take is left to others.
    bool openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) override;
    void setDelegate(FaceBookEngineDelegate* delegate) override;

    FaceBookEngineProtocol& engine();
    static int leadingVersionNumber(const QString& systemVersion);
    // The engine a system of that version gets.
    static std::unique_ptr<FaceBookEngineProtocol> engineFor(const QString& systemVersion);
    // Tests: the next use chooses again, for the device profile of that time.
    void forgetChoiceForTesting() { _pEngine.reset(); }

private:
    FaceBookEngine() = default;
    void initialize();

    std::unique_ptr<FaceBookEngineProtocol> _pEngine;
};
