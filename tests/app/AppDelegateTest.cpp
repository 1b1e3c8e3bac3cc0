/*
 * Checks what the application delegate does at launch, on activity changes, with incoming
 * addresses, and with reminders and alerts. The fixture builds the delegate over fake services,
 * and hooks passed to make stand in for the home screen and the posting engine. Those hooks also
 * note how far the launch has come when they are called, which is how the order of the steps is
 * tested. Clock, device profile and application state are shared by the whole process, so tests
 * set them openly and TearDown puts the clock and the profile back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AppHomePlaceholder.h"
#include "app/QSLocalNotificationScheduler.h"
#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "foundation/QSGoogleAnlayticsTracker.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "tests/app/AppServiceFakes.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"

namespace {

class AppDelegateTest : public ::testing::Test, protected testing_support::AppServiceFakes {
protected:
    void SetUp() override {
        // Stepped mode comes before makeServices, so that whatever the analytics client schedules
        // lands on the clock the tests control.
        platform::Clock::shared().setStepped(true);
        makeServices();
    }

    // The delegate was given the analytics client, so it is destroyed first. The client goes while
    // the clock is still stepped, and then the process-wide settings return to their defaults for
    // the next test.
    void TearDown() override {
        delegate.reset();
        analytics.reset();
        platform::Clock::shared().setStepped(false);
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        QSDeviceInfo::resetTabletAnswerForTesting();
    }

    // A second call builds the new delegate and then destroys the earlier one, so a reference
    // returned by the first call must not be used afterwards.
    AppDelegate& make(AppDelegate::Hooks hooks = {}) {
        delegate = std::make_unique<AppDelegate>(services(), std::move(hooks));
        return *delegate;
    }

    // Hooks that note what the start had done when each was called.
    AppDelegate::Hooks recordingHooks() {
        AppDelegate::Hooks hooks;
        hooks.makeHomeScreen = [this](const QString& layoutName) {
            steps.push_back("home " + layoutName.toStdString());
            trackerAtHome = analytics->defaultTracker() != nullptr;
            // The extra window test matters: with no window and no key window, two null pointers
            // would compare equal and look like a key window. The hook reads the member delegate,
            // so it can run only once make has stored it.
            keyAtHome = platform::Window::keyWindow() == delegate->window() && delegate->window();
            return new AppHomePlaceholder(layoutName);
        };
        hooks.makeFacebookEngine = [this] {
            steps.push_back("facebook");
            registeredAtFacebook = push.registeredTypes == std::vector<int>{7} && push.badgeNumber == 0;
            keyAtFacebook = platform::Window::keyWindow() == delegate->window();
        };
        return hooks;
    }

    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::string> steps;
    bool trackerAtHome = false;
    // The flags start at the opposite of what StartsInOrder expects, so a hook that is not called
    // fails the test instead of passing it by default.
    bool keyAtHome = true;
    bool registeredAtFacebook = false;
    bool keyAtFacebook = false;
};

TEST_F(AppDelegateTest, StartsInOrder) {
    AppDelegate& app = make(recordingHooks());
    EXPECT_TRUE(app.didFinishLaunchingWithOptions({}));
    EXPECT_EQ(steps, (std::vector<std::string>{"home ViewController", "facebook"}));
    EXPECT_TRUE(trackerAtHome) << "analytics is set up before the home screen";
    EXPECT_FALSE(keyAtHome) << "the window becomes key after the screens are in place";
    EXPECT_TRUE(registeredAtFacebook) << "push registration comes before the posting engine";
    EXPECT_TRUE(keyAtFacebook);
}

TEST_F(AppDelegateTest, WindowHoldsTheContainerAroundTheNavigationController) {
    AppDelegate& app = make(recordingHooks());
    app.didFinishLaunchingWithOptions({});
    platform::Window* window = app.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bounds(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(platform::Window::keyWindow(), window);
    EXPECT_EQ(window->view()->backgroundColor(), QColor(Qt::white));
    auto* reveal = qobject_cast<platform::SidePanelController*>(window->rootViewController());
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(app.revealSideViewController(), reveal);
    auto* navigation = qobject_cast<platform::NavigationController*>(reveal->centerController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->view()->backgroundColor(), QColor(Qt::yellow));
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto* home = qobject_cast<AppHomePlaceholder*>(navigation->viewControllers().front());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->requestedLayout(), "ViewController");
    const QImage screen = window->renderImage(1.0);
    // This colour differs from the white of the window and the yellow of the navigation view, so
    // neither can be mistaken for the home screen.
    EXPECT_EQ(screen.pixelColor(5, 5), QColor(28, 28, 30)) << "the home screen is what shows";
}

TEST_F(AppDelegateTest, TabletAsksForTheTabletHomeScreen) {
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("pad"));
    // The tablet answer is dropped after the profile changes, so that an answer given for the
    // earlier device does not decide the layout name.
    QSDeviceInfo::resetTabletAnswerForTesting();
    AppDelegate& app = make(recordingHooks());
    app.didFinishLaunchingWithOptions({});
    EXPECT_EQ(steps.front(), "home ViewController_pad");
    EXPECT_EQ(app.window()->bounds(), QRectF(0, 0, 768, 1024));
}

TEST_F(AppDelegateTest, AnalyticsIsConfiguredFromTheBuildSetting) {
    // The first pass leaves the setting unset and expects the default tracking id; the second
    // stores an id and expects that one back.
    for (const char* configured : {"", "UA-12345-6"}) {
        if (*configured) defaults->setObject(QSGoogleAnlayticsClient::kTrackingIdKey, configured);
        analytics = std::make_unique<QSGoogleAnlayticsClient>(*defaults);
        make().didFinishLaunchingWithOptions({});
        EXPECT_TRUE(analytics->trackUncaughtExceptions());
        EXPECT_DOUBLE_EQ(analytics->dispatchInterval(), 20.0);
        EXPECT_FALSE(analytics->isDebug());
        ASSERT_NE(analytics->defaultTracker(), nullptr);
        EXPECT_EQ(analytics->defaultTracker()->trackingId(), *configured ? configured : AppDelegate::kDefaultTrackingId);
        // The next pass replaces the analytics client, so the delegate that was given the present
        // one has to go first.
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, AddressesGoToThePostingEngineAndItsAnswerComesBack) {
    std::vector<std::string> seen;
    AppDelegate::Hooks hooks;
    hooks.openURL = [&](const QUrl& url, const QString& source, const QVariant& annotation) {
        // Notes the three arguments separated by spaces. An empty annotation leaves a trailing
        // space, which the expected text for the second address includes.
        seen.push_back(url.toString().toStdString() + " " + source.toStdString() + " " + annotation.toString().toStdString());
        return url.scheme() == "fb123";
    };
    AppDelegate& app = make(hooks);
    app.didFinishLaunchingWithOptions({});
    EXPECT_TRUE(app.openURL(QUrl("fb123://authorize#token=x"), "com.social.app", QString("note")));
    EXPECT_FALSE(app.openURL(QUrl("https://example.org/"), "browser", QVariant()));
    EXPECT_EQ(seen, (std::vector<std::string>{"fb123://authorize#token=x com.social.app note", "https://example.org/ browser "}));
    // This make destroys the delegate behind app. Without an openURL hook the answer is false,
    // even for the scheme accepted above.
    AppDelegate& plain = make();
    EXPECT_FALSE(plain.openURL(QUrl("fb123://x"), "", QVariant())) << "nothing handles addresses yet";
}

TEST_F(AppDelegateTest, ActivityChangesReachThePushBase) {
    using State = platform::ApplicationState::State;
    AppDelegate& app = make();
    app.didFinishLaunchingWithOptions({});
    push.fireToken(QByteArray(32, '\x01'));
    EXPECT_TRUE(app.holdsToken());
    platform::ApplicationState::shared().set(State::Background);  // straight to the background still resigns
    EXPECT_FALSE(app.holdsToken()) << "the one report attempt used the token";
    // A badge set by hand shows which change clears it: becoming active sets it to 0, while
    // becoming inactive leaves the 2 alone.
    push.badgeNumber = 4;
    platform::ApplicationState::shared().set(State::Active);
    EXPECT_EQ(push.badgeNumber, 0);
    push.badgeNumber = 2;
    platform::ApplicationState::shared().set(State::Inactive);
    EXPECT_EQ(push.badgeNumber, 2);
    // Destroying the delegate has to end its listening to the shared application state, or the
    // next change would reach a dead object.
    delegate.reset();
    platform::ApplicationState::shared().set(State::Active);  // a delegate that is gone hears nothing
    EXPECT_EQ(push.badgeNumber, 2);
}

TEST_F(AppDelegateTest, RemindersReplaceWhatWasScheduled) {
    AppDelegate& app = make();
    // Due after 10 seconds, long before the first new reminder, so it would show up in delivered
    // if setupLocalNotifications left it scheduled.
    reminders.scheduleLocalNotification({10, "old", true, 5});
    std::vector<QString> delivered;
    reminders.setDelivery([&](const QSLocalNotification& n) { delivered.push_back(n.alertBody); });
    app.setupLocalNotifications();
    const auto& scheduled = reminders.scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 3u);
    // In days of 86400 seconds these are 3, 9 and 18.
    const double delays[] = {259200, 777600, 1555200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(scheduled[i].fireAfterSeconds, delays[i]);
        EXPECT_EQ(scheduled[i].alertBody, LocaleManager::stringByLocale(3370 + i));
        EXPECT_EQ(scheduled[i].applicationIconBadgeNumber, 1);
        EXPECT_TRUE(scheduled[i].defaultSound);
    }
    // Advances exactly to the first reminder's time: that one is due, and the other two are still
    // 6 and 15 days away.
    platform::Clock::shared().advance(259200);
    EXPECT_EQ(delivered, std::vector<QString>{LocaleManager::stringByLocale(3370)}) << "the old reminder was cancelled";
}

TEST_F(AppDelegateTest, AlarmAndUnload) {
    AppDelegate& app = make();
    app.didFinishLaunchingWithOptions({});
    app.showAlarm("Time to shoot");
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].title, "Multiplo");
    EXPECT_EQ(alerts.alerts[0].message, "Time to shoot");
    EXPECT_EQ(alerts.alerts[0].cancelButton, "OK");
    EXPECT_TRUE(alerts.alerts[0].otherButtons.isEmpty());
    // Unloading has to clear both the delegate's own pointer and the window's root, while the
    // window itself stays.
    app.unloadRevealFromMemory();
    EXPECT_EQ(app.revealSideViewController(), nullptr);
    EXPECT_EQ(app.window()->rootViewController(), nullptr);
}

}  // namespace
