/*
 * Builds a button with the bundled back picture for its normal state; PrintStyler also creates it
 * directly.
 */
#include "share/OSDKCancelButton.h"

#include "platform/view/BundleImages.h"
#include "platform/view/Font.h"
#include "platform/view/Label.h"

OSDKCancelButton::OSDKCancelButton(const QRectF& frame) : platform::Button(frame) {
    setImage(platform::BundleImages::named(QStringLiteral("btn_print_back.png")), platform::StateNormal);
}
