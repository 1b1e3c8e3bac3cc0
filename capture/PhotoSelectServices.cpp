/*
 * Connects the shot picker to the engine, the overlay, the queue and the file store through
 * closures that capture nothing. The engine and overlay singletons are looked up at each call,
 * whereas the queue and file store are fetched once, when standard() runs, and kept as plain
 * pointers the picker does not own.
 */
#include "capture/PhotoSelectServices.h"

#include "engine/MXCore.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "ui/QSIndicator_FullSize.h"

PhotoSelectServices PhotoSelectServices::standard() {
    PhotoSelectServices services;
    services.setPreviewImage = [](const QByteArray& shot, int slot) {
        // The result is passed on because the picker undoes a pick whose picture was not accepted.
        return MXCore::sharedInstance().setPreviewImage(shot, slot);
    };
    services.removePreviewImage = [](int slot) { MXCore::sharedInstance().removePreviewImage(slot); };
    services.warpPreviewImage = [] { MXCore::sharedInstance().warpPreviewImage(); };
    services.resetEngine = [] { MXCore::sharedInstance().reset(); };
    services.startIndicator = [] { QSIndicator_FullSize::sharedInstance().startIndicatorAnimation(); };
    services.stopIndicator = [] { QSIndicator_FullSize::sharedInstance().stopindicatorAnimation(); };
    services.reportUnreadableShot = [](const QString& shotId) {
        MX_TRACE("shot %s could not be read", qPrintable(shotId));
        // The text leaves out the shot id, which goes to the trace instead.
        auto* alert = new platform::AlertController(QStringLiteral("NOTICE!"),
                                                    QStringLiteral("This photo could not be read. Please pick another one."));
        alert->addAction(QStringLiteral("OK"), platform::AlertController::ActionStyle::Cancel, {});
        alert->show();
    };
    services.queue = &MXThreadQueue::sharedInstance();
    services.files = &QSFileManager::sharedManager();
    return services;
}
