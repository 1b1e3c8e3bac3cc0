/*
 * Builds a button with the bundled forward picture for its normal state; other states are not set
 * here.
 */
#include "share/OSDKActionButton.h"

#include "platform/view/BundleImages.h"
#include "platform/view/Font.h"
#include "platform/view/Label.h"

OSDKActionButton::OSDKActionButton(const QRectF& frame) : platform::Button(frame) {
    setImage(platform::BundleImages::named(QStringLiteral("btn_print_forward.png")), platform::StateNormal);
}
