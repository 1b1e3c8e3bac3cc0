#include <QApplication>
#include <QScreen>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/QSDesktopUrlOpener.h"
#include "app/QSLocalNotificationScheduler.h"
#include "app/QSLocalPushService.h"
#include "app/QSNotiAlertView.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "platform/view/Window.h"
#include "platform/view/WindowWidget.h"

namespace {

// "--camera sample|system|FOLDER": which camera the capture screens use (sample by default).
// Kept on the application object, where every layer can read it as "cameraSource".
bool chooseCamera(const QStringList& arguments, QString* error) {
    QString source = QStringLiteral("sample");
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--camera")) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("--camera needs sample, system or a folder");
                return false;
            }
            source = arguments[i + 1];
        } else if (arguments[i].startsWith(QLatin1String("--camera="))) {
            source = arguments[i].mid(9);
        }
    }
    qApp->setProperty("cameraSource", source);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("clonecam");
    QApplication::setApplicationVersion("2.3");
    QString error;
    if (!platform::DeviceProfile::chooseFromArguments(QApplication::arguments(), &error) ||
        !chooseCamera(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QSLocalPushService push(defaults);
    QSNotiAlertView alerts;
    QSDesktopUrlOpener urls;
    QSLocalNotificationScheduler reminders;
    QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
    AppDelegate delegate({push, alerts, urls, defaults, analytics, reminders});
    delegate.didFinishLaunchingWithOptions({});

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const platform::DeviceProfile& device = platform::DeviceProfile::current();
        delegate.window()->setZoom(platform::Window::zoomToFit(device, screen->availableSize() * 0.9));
    }
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, [&delegate](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            delegate.applicationDidBecomeActive();
        } else {
            delegate.applicationWillResignActive();
        }
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&analytics] { analytics.persistPendingHits(); });
    return application.exec();
}
