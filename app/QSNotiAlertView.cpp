/*
 * Builds a platform alert whose buttons report their index to the caller. Without a key window
 * nothing is shown and clicked is not called, so callers cannot count on an answer.
 */
#include "app/QSNotiAlertView.h"

#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/view/Window.h"

void QSNotiAlertView::showAlert(const QString& title, const QString& message, const QString& cancelButton,
                                const QStringList& otherButtons, Clicked clicked) {
    if (!platform::Window::keyWindow()) {
        MX_TRACE_FAILED();
        return;
    }
    auto* alert = new platform::AlertController(title, message);
    alert->addAction(cancelButton, platform::AlertController::ActionStyle::Cancel, [clicked] {
        if (clicked) clicked(0);
    });
    for (int index = 0; index < otherButtons.size(); ++index) {
        // The index is captured by value, as the loop variable is gone when a button is pressed. A
        // lone "Go" has index 0 and reports 1.
        alert->addAction(otherButtons[index], platform::AlertController::ActionStyle::Default, [clicked, index] {
            if (clicked) clicked(index + 1);
        });
    }
    alert->show();
}
