#pragma once

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

#include "app/QSNotiDelegate.h"
#include "platform/controller/ApplicationState.h"
#include "platform/controller/SidePanelController.h"

class AppQuitGuard;
class QSGoogleAnlayticsClient;
class QSLocalNotificationScheduler;


namespace platform {
class ViewController;
class Window;
}

// The application delegate: builds the window with the side-panel container around the home
// screen's navigation controller, configures analytics, lets the base class register for
// remote notifications, creates the social posting engine and hands it every address the
// application is asked to open.
class AppDelegate : public QSNotiDelegate {
public:
    static constexpr const char* kDefaultTrackingId = "UA-00000000-1";
    static constexpr double kDispatchInterval = 20.0;

    struct Services {
        QSPushService& push;
        QSNotiAlertPresenter& alerts;
        QSUrlOpener& urls;
        platform::UserDefaults& defaults;
        QSGoogleAnlayticsClient& analytics;
        QSLocalNotificationScheduler& reminders;
    };

    // What later parts of the application plug in; each has a stand-in until then.
    struct Hooks {
        // The home screen from its interface file ("ViewController" or "ViewController_pad").
        std::function<platform::ViewController*(const QString& layoutName)> makeHomeScreen;
        // Creates the social posting engine.
        std::function<void()> makeFacebookEngine;
        // The posting engine's answer to an address opened from outside.
        std::function<bool(const QUrl& url, const QString& sourceApplication, const QVariant& annotation)> openURL;
    };

    AppDelegate(const Services& services, Hooks hooks = {});
    ~AppDelegate() override;

    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;
    bool openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation);
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() {}
    void applicationWillEnterForeground() {}
    void applicationWillTerminate() {}

    void showAlarm(const QString& message);
    void unloadRevealFromMemory();
    void setupLocalNotifications();

    platform::Window* window() const { return window_.get(); }
    platform::SidePanelController* revealSideViewController() const { return revealSideViewController_; }
    // Holds the window open while image jobs run; null before launch.
    AppQuitGuard* quitGuard() const;

    // The home screen's interface file for the device's idiom.
    static QString homeLayoutName();

private:
    void configureAnalytics();
    void applicationStateChanged(platform::ApplicationState::State state);

    Services services_;
    Hooks hooks_;
    std::unique_ptr<platform::Window> window_;
    QPointer<AppQuitGuard> quitGuard_;
    QPointer<platform::SidePanelController> revealSideViewController_;
    platform::ApplicationState::State state_;
    platform::ApplicationState::ObserverId stateObserver_ = 0;
};
