/*
 * Queues the alert on the main thread with copies of both strings, so an upload's completion may
 * call it from a worker thread.
 */
#include "share/PostFailureAlert.h"

#include "platform/MainQueue.h"
#include "platform/controller/AlertController.h"

void PostFailureAlert::show(const QString& service, const QString& error) {
    platform::MainQueue::post([service, error] {
        auto* alert = new platform::AlertController(service, QStringLiteral("Image upload failed.\n%1").arg(error));
        alert->addAction(QStringLiteral("OK"), platform::AlertController::ActionStyle::Cancel, {});
        alert->show();
    });
}
