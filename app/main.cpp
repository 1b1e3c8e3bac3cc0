#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "app/AppDelegate.h"
#include "app/AppOptions.h"
#include "app/AppQuitGuard.h"
#include "app/QSDesktopUrlOpener.h"
#include "app/QSLocalNotificationScheduler.h"
#include "app/QSLocalPushService.h"
#include "app/QSNotiAlertView.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "platform/controller/ApplicationState.h"
#include "platform/view/Window.h"
#include "platform/view/WindowWidget.h"
#include "share/FaceBookEngine.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("clonecam");
    QApplication::setApplicationVersion("2.3");
    QString error;
    if (!AppOptions::apply(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QSLocalPushService push(defaults);
    QSNotiAlertView alerts;
    QSDesktopUrlOpener urls;
    QSLocalNotificationScheduler reminders;
    QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
    AppDelegate::Hooks hooks;
    hooks.makeFacebookEngine = [] { FaceBookEngine::sharedInstance(); };
    hooks.openURL = [](const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
        return FaceBookEngine::sharedInstance().openURL(url, sourceApplication, annotation);
    };
    AppDelegate delegate({push, alerts, urls, defaults, analytics, reminders}, std::move(hooks));
    delegate.didFinishLaunchingWithOptions({});

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const platform::DeviceProfile& device = platform::DeviceProfile::current();
        delegate.window()->setZoom(platform::Window::zoomToFit(device, screen->availableSize() * 0.9));
    }
    delegate.window()->widget()->setWindowTitle(QString("Clone Camera (%1)").arg(platform::DeviceProfile::current().name));
    platform::ApplicationState::shared().followQtApplication();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&analytics] { analytics.persistPendingHits(); });
    const int status = application.exec();
    // A job that outlived the wait on closing may still use the shared services: leave
    // without destroying them under it (its writes are atomic, nothing half-written stays).
    if (delegate.quitGuard() && delegate.quitGuard()->hasAbandonedJobs()) std::_Exit(status);
    return status;
}
