#pragma once

#include <QImage>

// Where the canvas shows its overlays; a null picture removes the overlay. Main thread only.
class QSMaskCanvasListener {
public:
    virtual ~QSMaskCanvasListener() = default;
    // The edited slot's overlay.
    virtual void maskOverlayChanged(const QImage&) {}
    // The other slots' overlay.
    virtual void mergeOverlayChanged(const QImage&) {}
};
