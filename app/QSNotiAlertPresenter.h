#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Shows the alert of a received notification. clicked gets the button index: 0 for the cancel
// button, 1 and up for the others in order.
class QSNotiAlertPresenter {
public:
    using Clicked = std::function<void(int buttonIndex)>;

    virtual ~QSNotiAlertPresenter() = default;
    virtual void showAlert(const QString& title, const QString& message, const QString& cancelButton,
                           const QStringList& otherButtons, Clicked clicked) = 0;
};
