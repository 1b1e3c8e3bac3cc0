#pragma once

#include "app/QSNotiAlertPresenter.h"

// Alerts of received notifications, drawn on the key window by the platform's alert: the
// cancel button first, then the others; a press closes the alert, then reports its index.
class QSNotiAlertView : public QSNotiAlertPresenter {
public:
    void showAlert(const QString& title, const QString& message, const QString& cancelButton,
                   const QStringList& otherButtons, Clicked clicked) override;
};
