#pragma once

#include <QPointer>

#include "app/QSNotiAlertPresenter.h"
#include "platform/view/View.h"

// Alerts drawn on the key window: a dimmed screen with a box holding the title, the message
// and a row of buttons, the cancel button first. A press closes the alert, then reports the
// button's index.
class QSNotiAlertView : public QSNotiAlertPresenter {
public:
    static constexpr double kBoxWidth = 270;

    void showAlert(const QString& title, const QString& message, const QString& cancelButton,
                   const QStringList& otherButtons, Clicked clicked) override;

    // The alert on screen, or null.
    platform::View* currentAlert() const { return current_; }

private:
    QPointer<platform::View> current_;
};
