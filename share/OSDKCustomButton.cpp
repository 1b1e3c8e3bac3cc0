/*
 * Draws a text button as a thin, rounded white outline on a clear ground, and upper-cases each
 * title before the base class stores it, so callers may pass any case.
 */
#include "share/OSDKCustomButton.h"

#include "platform/view/BundleImages.h"
#include "platform/view/Font.h"
#include "platform/view/Label.h"

OSDKCustomButton::OSDKCustomButton(const QRectF& frame) : platform::Button(frame) {
    setBorderColor(Qt::white);
    setBorderWidth(1);
    setCornerRadius(5);
    setBackgroundColor(Qt::transparent);
    setTitleColor(Qt::white, platform::StateNormal);
    if (titleLabel()) titleLabel()->setFont(platform::Font(QStringLiteral("DINEngschriftStd"), 17));
}

void OSDKCustomButton::setTitle(const QString& title, unsigned state) {
    platform::Button::setTitle(title.toUpper(), state);
}
