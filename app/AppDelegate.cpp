/*
 * Starts the application and follows its changes of state. Launch builds the window, then the
 * controllers from the inside out, and only then runs the base class's launch step, which may show
 * an alert at once and so needs a key window. Later changes arrive through an observer on the
 * shared application state, which turns them into the foreground, active and resign calls;
 * resigning is when the base class reports its push token. The services are held by reference and
 * must outlive the delegate.
 */
#include "app/AppDelegate.h"

#include <utility>

#include "app/AppHomePlaceholder.h"
#include "app/AppQuitGuard.h"
#include "app/MakeFlowScreens.h"
#include "capture/ViewController.h"
#include "app/QSLocalNotificationScheduler.h"
#include "app/QSNotiAlertPresenter.h"
#include "foundation/LocaleManager.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "platform/view/WindowWidget.h"

namespace {

struct Reminder {
    double fireAfterSeconds;
    int textId;
};

// In days these are 3, 9 and 18 (259200 / 86400 = 3). The second number is the text that
// LocaleManager looks up when the reminder is scheduled.
constexpr Reminder kReminders[] = {{259200, 3370}, {777600, 3371}, {1555200, 3372}};

}  // namespace

AppDelegate::AppDelegate(const Services& services, Hooks hooks)
    : QSNotiDelegate(services.push, services.alerts, services.urls, services.defaults),
      services_(services),
      hooks_(std::move(hooks)) {
    // Calling an empty std::function throws, so launch relies on this default when no home screen
    // was plugged in.
    if (!hooks_.makeHomeScreen) {
        hooks_.makeHomeScreen = [](const QString& layoutName) { return new ViewController(layoutName); };
    }
    // Read before observing, so that the first change is compared with a real earlier state.
    state_ = platform::ApplicationState::shared().state();
    stateObserver_ = platform::ApplicationState::shared().observe(
        [this](platform::ApplicationState::State state) { applicationStateChanged(state); });
}

// The observer captures this, so it must not stay registered past the delegate's life.
AppDelegate::~AppDelegate() { platform::ApplicationState::shared().removeObserver(stateObserver_); }

void AppDelegate::applicationStateChanged(platform::ApplicationState::State state) {
    using State = platform::ApplicationState::State;
    // The new state is stored before any callback runs; a repeated report of the same state then
    // ends at the next line.
    const State previous = std::exchange(state_, state);
    if (state == previous) return;
    if (state == State::Active) {
        // Coming from the background gives two calls, foreground first and then active; coming
        // from another state gives only the second.
        if (previous == State::Background) applicationWillEnterForeground();
        applicationDidBecomeActive();
        return;
    }
    // Going straight from active to background also gives both calls, resign first, so the token
    // report is not skipped on that route.
    if (previous == State::Active) applicationWillResignActive();
    if (state == State::Background) applicationDidEnterBackground();
}

QString AppDelegate::homeLayoutName() { return platform::LayoutLoader::nameForIdiom(QStringLiteral("ViewController")); }

void AppDelegate::configureAnalytics() {
    QSGoogleAnlayticsClient& analytics = services_.analytics;
    analytics.setTrackUncaughtExceptions(true);
    analytics.setDispatchInterval(kDispatchInterval);
    analytics.setDebug(false);
    // A missing and an empty setting both end up as an empty string here, and both fall back to
    // the default id.
    QString trackingId = services_.defaults.getObject(QSGoogleAnlayticsClient::kTrackingIdKey).toString();
    if (trackingId.isEmpty()) trackingId = QString::fromLatin1(kDefaultTrackingId);
    analytics.setDefaultTracker(analytics.trackerWithTrackingId(trackingId));
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    window_ = std::make_unique<platform::Window>(platform::DeviceProfile::current());
    // The guard becomes a child of the window's widget, which deletes it; the QPointer then turns
    // null by itself.
    quitGuard_ = new AppQuitGuard(window_->widget(), MXThreadQueue::sharedInstance());
    configureAnalytics();
    MakeFlowScreens::install();

    platform::ViewController* home = hooks_.makeHomeScreen(homeLayoutName());
    auto* navigation = new platform::NavigationController(home);
    navigation->setNavigationBarHidden(true);
    navigation->view()->setBackgroundColor(Qt::yellow);

    auto* reveal = new platform::SidePanelController(navigation);
    // A watching pointer only: the window's ownership decides how long the panel lives.
    revealSideViewController_ = reveal;
    window_->setRootViewController(reveal);  // the window owns the container, which owns the rest

    window_->view()->setBackgroundColor(Qt::white);
    window_->makeKeyAndVisible();

    QSNotiDelegate::didFinishLaunchingWithOptions(launchOptions);
    if (hooks_.makeFacebookEngine) hooks_.makeFacebookEngine();
    return true;
}

AppQuitGuard* AppDelegate::quitGuard() const { return quitGuard_.data(); }

bool AppDelegate::openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
    if (!hooks_.openURL) return false;  // nothing handles addresses yet
    return hooks_.openURL(url, sourceApplication, annotation);
}

void AppDelegate::applicationWillResignActive() { QSNotiDelegate::applicationWillResignActive(); }

void AppDelegate::applicationDidBecomeActive() { QSNotiDelegate::applicationDidBecomeActive(); }

void AppDelegate::showAlarm(const QString& message) {
    // No other buttons and no click handler, so the alert can only be dismissed.
    services_.alerts.showAlert(QStringLiteral("Multiplo"), message, QStringLiteral("OK"), {}, {});
}

void AppDelegate::unloadRevealFromMemory() {
    // Cleared first, so that revealSideViewController() already answers null while the window lets
    // go of its screens. The window itself stays.
    revealSideViewController_ = nullptr;
    if (window_) window_->setRootViewController(nullptr);
}

void AppDelegate::setupLocalNotifications() {
    QSLocalNotificationScheduler& reminders = services_.reminders;
    // Cancelling first makes the call repeatable: a second call leaves three reminders, not six.
    reminders.cancelAllLocalNotifications();
    for (const Reminder& reminder : kReminders) {
        QSLocalNotification notification;
        notification.fireAfterSeconds = reminder.fireAfterSeconds;
        notification.alertBody = LocaleManager::stringByLocale(reminder.textId);
        notification.defaultSound = true;
        notification.applicationIconBadgeNumber = 1;
        reminders.scheduleLocalNotification(notification);
    }
}
