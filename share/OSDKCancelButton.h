#pragma once

#include "platform/view/Button.h"

// The print screens' back button. The print component makes it by name (registerOSDKButtons()).
class OSDKCancelButton : public platform::Button {
    Q_OBJECT
public:
    explicit OSDKCancelButton(const QRectF& frame = QRectF());
};
