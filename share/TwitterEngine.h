#pragma once

#include <QString>
#include <atomic>
#include <mutex>

#include "platform/Image.h"
#include "platform/accounts/DeviceAccount.h"
#include "share/TwitterEngineDelegate.h"

// Posts a picture with a status through the Twitter account the user chose. One instance for the
// process, so the choice lasts until the application quits.
class TwitterEngine {
public:
    static TwitterEngine& sharedInstance();

    void initialize();
    bool isPrepared() const;
    void prepare();
    void set_TwitterAccount(const platform::DeviceAccount& account);
    void set_Discription(const QString& caption);
    void setTwitterEngineDelegate(TwitterEngineDelegate* delegate) { delegate_.store(delegate); }
    void twittImage(const platform::Image& picture);
    void prepareNUpdate();
    void updateImage();
    void didReceiveResponse(const QString& error);
    bool setAccountByIdx(int index);

    platform::DeviceAccount account() const;
    // How long a post may wait for the service's answer.
    void setTimeout(int milliseconds) { timeoutMs_.store(milliseconds); }
    static QString statusFor(const QString& caption);
    static constexpr const char* kStatusPath = "/1.1/statuses/update_with_media.json";
    static constexpr const char* kAccountType = "twitter";

private:
    TwitterEngine();
    void sendAccountList(const TwitterAccountList& accounts);

    std::atomic<TwitterEngineDelegate*> delegate_{nullptr};
    std::atomic<int> timeoutMs_{60000};
    mutable std::mutex mutex_;
    platform::DeviceAccount _TwitterAccount;
    platform::Image _pSendingImage;
    QString _Discription;
};
