#pragma once

#include <gtest/gtest.h>

#include <QPointF>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "editor/QSMaskBufferTable.h"
#include "editor/QSMaskCanvas.h"
#include "editor/QSMaskEngine.h"

namespace mask_test {

using Bytes = std::vector<uint8_t>;
using Points = std::vector<QPointF>;

// An engine that records every push (slot and a copy of the bytes, empty for none). A push can
// be held back until the test opens the gate, to let strokes overtake the engine.
class RecordingEngine : public QSMaskEngine {
public:
    struct Push {
        int slot;
        Bytes bytes;
    };

    RecordingEngine(int width, int height) : width_(width), height_(height) {}

    int getPreviewWidth() const override { return width_; }
    int getPreviewHeight() const override { return height_; }
    void setPreviewMask(const uint8_t* const masks[], int index) override;
    void preparePreview(int n) override;
    platform::Image getPreviewResult(int n) const override;
    const uint8_t* getPreviewImage(int index) const override;
    void resetMaskOnly() override;

    void holdPushes();
    void releasePushes();
    void setPreviewImage(Bytes rgb) { rgb_ = std::move(rgb); }

    std::vector<Push> pushes() const;
    std::vector<int> prepared() const;
    int resets() const;
    // The last bytes pushed for the slot (empty when none).
    Bytes engineCopy(int slot) const;

private:
    int width_, height_;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool held_ = false;
    std::vector<Push> pushes_;
    std::vector<int> prepared_;
    int resets_ = 0;
    Bytes rgb_;
};

// A canvas over its own buffer table and a recording engine, slot 1 edited, one bitmap pixel
// per canvas point, and a brush `brush` pixels wide.
class CanvasRig {
public:
    CanvasRig(int width = 64, int height = 80, double brush = 6);

    void setBrush(double pixels);
    // A live stroke: start at the first point, one move per further point, end.
    void stroke(const Points& points, bool erase = false);
    Bytes buffer(int slot = 1) const;
    size_t bytes() const { return static_cast<size_t>(width) * height; }

    int width, height;
    RecordingEngine engine;
    QSMaskBufferTable table;
    std::unique_ptr<QSMaskCanvas> canvas;
};

Points ring(QPointF centre, double radius, int steps = 24);
Points arc(QPointF centre, double radius, double fromDegrees, double toDegrees, int steps = 16);
Points line(QPointF from, QPointF to, int steps = 8);

}  // namespace mask_test
