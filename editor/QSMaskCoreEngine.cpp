/*
 * Forwards each call of the canvas's engine interface unchanged to the MXCore it refers to, adding
 * no locking or state of its own.
 */
#include "editor/QSMaskCoreEngine.h"

#include "engine/MXCore.h"

// Created on the first call around the shared MXCore; later calls return the same object.
QSMaskCoreEngine& QSMaskCoreEngine::shared() {
    static QSMaskCoreEngine engine(MXCore::sharedInstance());
    return engine;
}

int QSMaskCoreEngine::getPreviewWidth() const { return core_.getPreviewWidth(); }
int QSMaskCoreEngine::getPreviewHeight() const { return core_.getPreviewHeight(); }

void QSMaskCoreEngine::setPreviewMask(const uint8_t* const masks[], int index) {
    core_.setPreviewMask(masks, index);
}

void QSMaskCoreEngine::preparePreview(int n) { core_.preparePreview(n); }
platform::Image QSMaskCoreEngine::getPreviewResult(int n) const { return core_.getPreviewResult(n); }
const uint8_t* QSMaskCoreEngine::getPreviewImage(int index) const { return core_.getPreviewImage(index); }
void QSMaskCoreEngine::resetMaskOnly() { core_.resetMaskOnly(); }
