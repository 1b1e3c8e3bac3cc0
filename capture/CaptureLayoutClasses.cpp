/*
 * Registers the factories of the capture buttons with the layout loader, once per process however
 * often it is called.
 */
#include "capture/CaptureLayoutClasses.h"

#include <mutex>

#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "capture/QSWaterDropButton.h"
#include "platform/layout/LayoutLoader.h"
#include "ui/QSLayoutClasses.h"

void registerCaptureLayoutClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::LayoutLoader;
        // The shared classes go in first. A second thread arriving now waits in call_once, so it
        // returns to a complete registry.
        registerQSLayoutClasses();
        LayoutLoader::registerClass("MXShotButton", [] { return new MXShotButton(); });
        LayoutLoader::registerClass("QSStartButton", [] { return new QSStartButton(); });
        LayoutLoader::registerClass("MXLoadButton", [] { return new MXLoadButton(); });
        LayoutLoader::registerClass("QSWaterDropButton", [] { return new QSWaterDropButton(); });
    });
}
