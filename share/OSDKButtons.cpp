/*
 * Registers one factory per button class under the class's name, so the print component can make a
 * button from a string and a frame. ResultMenuViewController::showOrdanaView() calls it before it
 * creates the component.
 */
#include "share/OSDKButtons.h"

#include "platform/print/PrintButtonRegistry.h"
#include "share/OSDKActionButton.h"
#include "share/OSDKCancelButton.h"
#include "share/OSDKCustomButton.h"

void registerOSDKButtons() {
    using platform::PrintButtonRegistry;
    PrintButtonRegistry::registerClass(QStringLiteral("OSDKActionButton"),
                                       [](const QRectF& frame) { return new OSDKActionButton(frame); });
    PrintButtonRegistry::registerClass(QStringLiteral("OSDKCancelButton"),
                                       [](const QRectF& frame) { return new OSDKCancelButton(frame); });
    PrintButtonRegistry::registerClass(QStringLiteral("OSDKCustomButton"),
                                       [](const QRectF& frame) { return new OSDKCustomButton(frame); });
}
