#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "app/QSPushRegistration.h"

class QSNotiAlertPresenter;
class QSPushService;
class QSUrlOpener;

namespace platform {
class UserDefaults;
}

// Actions a notification can name (payload "zedo1").
enum QSPushAction {
    QSPushActionNone = 0,
    QSPushActionRedirect = 1,
    QSPushActionITunes = 2,
    QSPushActionInstagram = 3,
    QSPushActionFacebook = 4,
};

// The application delegate's base: registers for remote notifications, reports the device
// token once to the push server when the application resigns active (unless the server
// already knows this device with the same notification types), clears the badge, and turns a
// received notification into an alert whose "Go" performs the action the notification names.
class QSNotiDelegate {
public:
    // Settings of the build, read from the user-defaults store.
    static constexpr const char* kPushHostKey = "push_server_host";      // none: nothing is sent
    static constexpr const char* kPushSchemeKey = "push_server_scheme";  // default "https"
    static constexpr const char* kStoreAddressKey = "store_web_address";
    static constexpr const char* kDefaultStoreAddress = "https://apps.apple.com";
    // Launch option under which a notification that started the application arrives.
    static constexpr const char* kLaunchRemoteNotificationKey = "remoteNotification";

    static constexpr const char* kRegisteredKey = "notification_registered_0";
    static constexpr const char* kBadgeKey = "notification_badge_0";
    static constexpr const char* kAlertKey = "notification_Alert_0";
    static constexpr const char* kSoundKey = "notification_Sound_0";

    // The device facts a registration reports; the uid is made afresh per request.
    struct DeviceFacts {
        QString appVersion;
        QString deviceName;
        QString deviceModel;
        QString systemVersion;
    };

    QSNotiDelegate(QSPushService& push, QSNotiAlertPresenter& alerts, QSUrlOpener& urls,
                   platform::UserDefaults& defaults);
    virtual ~QSNotiDelegate();

    virtual bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    virtual void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    virtual void didReceiveRemoteNotification(const QVariantMap& userInfo);
    virtual void applicationDidBecomeActive();
    virtual void applicationWillResignActive();

    void registerTokenToServer();
    bool checkRegistered() const;
    void alertView(int buttonIndex);
    static int getAPNSTypeFromParam(const QString& param);

    bool isNotiReceived() const { return notiReceived_; }
    bool holdsToken() const { return !notiToken_.isEmpty(); }
    // Facts of this machine: the application's version, host name, device model and version.
    static DeviceFacts currentDeviceFacts();
    void setDeviceFacts(std::function<DeviceFacts()> facts) { deviceFacts_ = std::move(facts); }
    QSPushRegistration& registration() { return *registration_; }
    // Test seam: told when a report's reply (or its failure) has been handled.
    void setReportFinishedHandler(std::function<void(int statusCode)> handler) { reportFinished_ = std::move(handler); }

private:
    struct Notification {
        QString title;
        QString message;
        QString action;
        QString param2;
        QString param3;
        QString param4;
    };

    void storeNotification(const QVariantMap& userInfo);
    void showAlert();
    void clearNotification();
    void buttonClicked(int buttonIndex, Notification notification);
    void perform(const Notification& notification);
    void parseRedirect(const Notification& notification);
    void parseGoiTunes(const Notification& notification);
    void parseInstagram(const Notification& notification);
    void parseFacebook(const Notification& notification);
    void openWebAddress(const QString& address);
    void writeRegisteredFlags(int types);
    QSPushRegistration::Fields registrationFields(int types) const;

    QSPushService& push_;
    QSNotiAlertPresenter& alerts_;
    QSUrlOpener& urls_;
    platform::UserDefaults& defaults_;
    std::unique_ptr<QSPushRegistration> registration_;
    std::function<DeviceFacts()> deviceFacts_ = &QSNotiDelegate::currentDeviceFacts;
    std::function<void(int)> reportFinished_;

    bool notiReceived_ = false;
    QByteArray notiToken_;
    Notification notification_;
};
