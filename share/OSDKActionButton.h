#pragma once

#include "platform/view/Button.h"

// The print screens' forward button. The print component makes it by name (registerOSDKButtons()).
class OSDKActionButton : public platform::Button {
    Q_OBJECT
public:
    explicit OSDKActionButton(const QRectF& frame = QRectF());
};
