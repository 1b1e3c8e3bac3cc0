/*
 * Adapts MXCore to the engine interface the canvas calls, so that users of this header need only a
 * forward declaration of the core.
 */
#pragma once

#include "editor/QSMaskEngine.h"

class MXCore;

// The canvas's engine: the shared MXCore.
class QSMaskCoreEngine : public QSMaskEngine {
public:
    static QSMaskCoreEngine& shared();
    explicit QSMaskCoreEngine(MXCore& core) : core_(core) {}

    int getPreviewWidth() const override;
    int getPreviewHeight() const override;
    void setPreviewMask(const uint8_t* const masks[], int index) override;
    void preparePreview(int n) override;
    platform::Image getPreviewResult(int n) const override;
    const uint8_t* getPreviewImage(int index) const override;
    void resetMaskOnly() override;

private:
    // Not owned: the core must outlive this object.
    MXCore& core_;
};
