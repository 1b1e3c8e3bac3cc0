#pragma once

#include <cstdint>

#include "platform/Image.h"

// What the canvas needs of the compositing engine. The canvas calls it from its serial worker
// only, or from the main thread while the worker is idle.
class QSMaskEngine {
public:
    virtual ~QSMaskEngine() = default;
    virtual int getPreviewWidth() const = 0;
    virtual int getPreviewHeight() const = 0;
    // `masks` holds six entries; only entry `index` is read, and only during the call.
    virtual void setPreviewMask(const uint8_t* const masks[], int index) = 0;
    virtual void preparePreview(int n) = 0;
    virtual platform::Image getPreviewResult(int n) const = 0;
    // The slot's preview picture, R, G, B at the preview size; null when the slot is empty.
    virtual const uint8_t* getPreviewImage(int index) const = 0;
    virtual void resetMaskOnly() = 0;
};
