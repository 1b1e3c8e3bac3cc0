#pragma once

#include "platform/view/Button.h"

// A white-outlined text button of the print screens. The print component makes it by name (registerOSDKButtons()).
class OSDKCustomButton : public platform::Button {
    Q_OBJECT
public:
    explicit OSDKCustomButton(const QRectF& frame = QRectF());
    // Titles always show in capitals.
    void setTitle(const QString& title, unsigned state = platform::StateNormal);
};
