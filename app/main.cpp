/*
 * Starts the application, or runs a single account command and leaves. The arguments decide first,
 * because the two paths need different application objects and a process can have one at a time.
 * The windowed path applies its options, starts the background lookups and the sweep, then builds
 * the services and hands them to the delegate, which makes the window. The event loop follows, and
 * its status becomes the exit code.
 */
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/AccountCommand.h"
#include "app/AppDelegate.h"
#include "app/AppOptions.h"
#include "app/AppQuitGuard.h"
#include "app/QSDesktopUrlOpener.h"
#include "app/QSLocalNotificationScheduler.h"
#include "app/QSLocalPushService.h"
#include "app/QSNotiAlertView.h"
#include "app/StartLeftovers.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "platform/controller/ApplicationState.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/photos/PhotoFolderMove.h"
#include "platform/view/Window.h"
#include "platform/view/WindowWidget.h"
#include "share/FaceBookEngine.h"
#include "share/KeychainSecureStore.h"
#include "app/SecretPrompt.h"

// "--account ..." manages the sharing accounts and quits, without a window.
int runAccountCommand(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    KeychainSecureStore::installIfNone();
    const AccountCommand::Io io{&SecretPrompt::readLine,
                                [](const QString& line) { std::printf("%s\n", qPrintable(line)); },
                                [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }};
    // The command starts once the loop is running, because an exit requested before exec would
    // have no effect.
    QTimer::singleShot(0, &core, [&core, io] {
        AccountCommand::run(QCoreApplication::arguments(), io, [&core](int exitCode) {
            // The exit is posted, so the command's own call unwinds before the loop ends.
            QTimer::singleShot(0, &core, [&core, exitCode] { core.exit(exitCode); });
        });
    });
    return core.exec();
}

int main(int argc, char** argv) {
    // The data and settings folders keep the name earlier versions used, so drafts and settings carry over.
    QCoreApplication::setApplicationName("clonecam");
    QCoreApplication::setApplicationVersion("2.3");
    QStringList arguments;
    // No application object exists yet, so the arguments are gathered by hand, without the program
    // name at index 0.
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (AccountCommand::isRequested(arguments)) return runAccountCommand(argc, argv);
    QApplication application(argc, argv);
    QString error;
    // Asked of QApplication and not of argv, because Qt has by now taken out the options it
    // handles itself.
    if (!AppOptions::apply(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    platform::PhotoFolderMove::adoptEarlierFolder();
    // The programs of the services' own addresses, asked off the main thread before any panel
    // wants to know.
    platform::DesktopServices::lookUpSchemes({QStringLiteral("fb"), QStringLiteral("instagram")});
    StartLeftovers::removeInBackground();

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // These services are declared before the delegate and therefore destroyed after it.
    QSLocalPushService push(defaults);
    QSNotiAlertView alerts;
    QSDesktopUrlOpener urls;
    QSLocalNotificationScheduler reminders;
    QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
    AppDelegate::Hooks hooks;
    // The shared engine is fetched when the hook is called, not while the hooks are filled in.
    hooks.makeFacebookEngine = [] { FaceBookEngine::sharedInstance(); };
    hooks.openURL = [](const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
        return FaceBookEngine::sharedInstance().openURL(url, sourceApplication, annotation);
    };
    AppDelegate delegate({push, alerts, urls, defaults, analytics, reminders}, std::move(hooks));
    // The options are empty, so no notification is reported as having started the application. The
    // window used below is expected to exist after this call.
    delegate.didFinishLaunchingWithOptions({});

    // Without a screen the zoom stays as it is. The factor 0.9 leaves a margin: an available area
    // of 1920 by 1040 gives 1728 by 936 to fit into.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const platform::DeviceProfile& device = platform::DeviceProfile::current();
        delegate.window()->setZoom(platform::Window::zoomToFit(device, screen->availableSize() * 0.9));
    }
    delegate.window()->widget()->setWindowTitle(QString("Multiplo (%1)").arg(platform::DeviceProfile::current().name));
    platform::ApplicationState::shared().followQtApplication();
    // This runs before exec returns, so the pending hits are stored even when the process then
    // leaves through _Exit, which runs no destructors.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&analytics] { analytics.persistPendingHits(); });
    const int status = application.exec();
    // A job that outlived the wait on closing may still use the shared services: leave
    // without destroying them under it (its writes are atomic, nothing half-written stays).
    if (delegate.quitGuard() && delegate.quitGuard()->hasAbandonedJobs()) std::_Exit(status);
    return status;
}
