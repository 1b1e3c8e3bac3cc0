/*
 * Shows an alert whose single cancel-style action has an empty handler, so closing it runs
 * nothing.
 */
#include "ui/QSNotice.h"

#include "platform/controller/AlertController.h"

void QSNotice::show(const QString& title, const QString& message, const QString& button) {
    auto* alert = new platform::AlertController(title, message);
    alert->addAction(button, platform::AlertController::ActionStyle::Cancel, {});
    alert->show();
}
