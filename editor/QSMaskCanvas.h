#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "editor/QSMaskBufferTable.h"
#include "editor/QSMaskCanvasWorker.h"
#include "editor/QSMaskColorTable.h"
#include "editor/QSMaskStrokeCanvas.h"
#include "platform/Image.h"

class QSMaskCanvasListener;
class QSMaskEngine;
class QSMaskViewGuideHook;

// The painting canvas without its views: the edited slot, the stroke lists, the brush, the merge
// of every stroke segment into the slot's mask buffer, the loop fill, undo by replay, clear, the
// hand-over to the engine and draft restore.
//
// Threads: every call is made on the main thread, and every buffer write happens there. The
// engine is reached only through the serial worker; a push carries a copy of the buffer taken
// here, so painting may go on while the engine warps the previous state. getPreview waits for
// the worker first, so the last stroke is always in the picture.
//
// Coordinates: stroke points are unzoomed canvas points; a point p lies on the bitmap pixel
// (p.x * scaleX, p.y * scaleY), rows from the top, for live painting, replay and refinement alike.
class QSMaskCanvas {
public:
    using Stroke = std::vector<QPointF>;  // element 0: (0, brush size), negative for the eraser
    enum DrawState { kDrawNothing = 0, kDrawMerge = 1, kDrawReplay = 2, kDrawClear = 3 };

    static constexpr double kBrushReference = 2448;
    static constexpr double kLineDepthPhone = 120;
    static constexpr double kLineDepthPad = 80;
    // Undo replays from the last saved state at a multiple of this many entries.
    static constexpr size_t kCheckpointEvery = 8;

    explicit QSMaskCanvas(QSMaskEngine& engine, QSMaskBufferTable& buffers = QSMaskBufferTable::shared());
    // Clears the canvas, then lets the worker finish what was queued.
    ~QSMaskCanvas();
    QSMaskCanvas(const QSMaskCanvas&) = delete;
    QSMaskCanvas& operator=(const QSMaskCanvas&) = delete;

    void setListener(QSMaskCanvasListener* listener) { listener_ = listener; }
    void setGuideHook(QSMaskViewGuideHook* hook) { guideHook_ = hook; }
    QSMaskCanvasWorker& worker() { return worker_; }

    static Stroke clearMarker() { return {QPointF(1, 0)}; }
    static bool isClearMarker(const Stroke& stroke);

    // Geometry and brush.
    void takeBitmapSizeFromEngine();
    int bitmapWidth() const { return bitmapWidth_; }
    int bitmapHeight() const { return bitmapHeight_; }
    void setScale(double scaleX, double scaleY);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setZoomScale(double zoom) { zoomScale_ = zoom; }
    void setLineDepth(double depth) { lineDepth_ = depth; }
    double lineDepth() const { return lineDepth_; }
    double calcBrushSize() const;
    double brushSize() const { return brushSize_; }
    bool getBrushMode() const { return brushMode_; }
    bool toggleBrushMode();

    // Slots.
    void setLoadedCount(int count) { loadedCount_ = count; }
    int currentIdx() const { return currentIdx_; }
    // Makes `slot` the edited one with its contexts (none for slot 0) and redraws its overlay.
    void setBitmapMask(int slot);
    uint8_t* getBitmapMask(int slot) const { return buffers_.buffer(slot); }
    // The context over the edited slot's buffer (8-bit alpha); null for slot 0.
    const QImage& bitmapContext() const { return bitmapContext_; }
    bool hasMaskOverlay() const { return !maskOverlay_.isNull(); }
    const QImage& maskOverlay() const { return maskOverlay_; }
    const QImage& mergeOverlay() const { return mergeOverlay_; }
    bool remainMasked() const;
    void drawMaskAndLine();
    void drawAccumulateMask(int editedSlot);

    // Strokes; each returns whether it acted.
    bool beginStroke(const QPointF& point);
    bool moveStroke(const QPointF& point);
    bool endStroke();
    bool isEditable() const { return editable_; }
    const Stroke& currentPath() const { return currentPath_; }
    const std::vector<Stroke>& maskPoints(int slot) const;

    void maskUndo();
    void maskClear();

    // The engine.
    void updateMask() { updateMask(currentIdx_); }
    void updateMask(int slot);
    void preparePreview(int slot);
    // Re-pushes slots 0 .. count - 1 and recomposes the edited slot's layers.
    void reProcessMask(int count);
    void reProcessAutoFit(int count);
    // Entries of exactly the preview's byte size become the slot's buffer (a copy) and baseline
    // (shared) and are pushed; empty entries are skipped, entries of another length refused.
    void setBitMapMaskFroDraft(const QList<QByteArray>& masks);
    // Refines the edited slot's mask on the worker; the result is written back here, pushed and
    // redrawn, then `done` runs (main thread).
    void autoRefinement(std::function<void()> done = {});
    platform::Image getPreview();
    const uint8_t* const* maskDatas() const { return buffers_.table(); }
    int maskBufferSize() const { return bitmapWidth_ * bitmapHeight_; }
    void waitUntilIdle() { worker_.waitUntilIdle(); }

    void clear();

private:
    size_t bufferBytes() const { return static_cast<size_t>(bitmapWidth_) * bitmapHeight_; }
    uint8_t* editedBuffer() const { return bitmapContext_.isNull() ? nullptr : buffers_.buffer(currentIdx_); }
    QPointF toBitmap(const QPointF& point) const;
    void redraw(DrawState state);
    void mergeStrokeCanvas();
    std::optional<QRect> fillLoop(uint8_t* buffer) const;
    void refreshMaskOverlay(const std::optional<QRect>& area);
    void showGuideAfterLoop() const;
    void replay();
    bool replayStroke(const Stroke& stroke, uint8_t* buffer);
    size_t replayStart(int slot, int marker, uint8_t* buffer, bool& drawn);
    void keepCheckpoint(int slot, size_t entries, const uint8_t* buffer);
    void removeMaskOverlay();
    void applyRefinement(int slot, unsigned revision, const std::vector<uint8_t>& refined);

    QSMaskEngine& engine_;
    QSMaskBufferTable& buffers_;
    QSMaskCanvasListener* listener_ = nullptr;
    QSMaskViewGuideHook* guideHook_ = nullptr;
    QSMaskColorTable colours_;

    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double zoomScale_ = 1;
    double lineDepth_ = kLineDepthPhone;
    double brushSize_ = 0;
    bool brushMode_ = true;
    bool editable_ = false;
    int currentIdx_ = 0;
    int loadedCount_ = 0;
    QPointF pts_;
    Stroke currentPath_;
    std::array<std::vector<Stroke>, QSMaskBufferTable::kSlotCount> maskPoints_;
    std::array<unsigned, QSMaskBufferTable::kSlotCount> revision_{};
    // The buffer after the first N entries of the slot's list, for N a multiple of
    // kCheckpointEvery; only kept while the buffer is exactly the replay of its list (a
    // refinement is not, until the next undo).
    std::array<std::map<size_t, std::vector<uint8_t>>, QSMaskBufferTable::kSlotCount> checkpoints_;
    std::array<bool, QSMaskBufferTable::kSlotCount> replayable_{true, true, true, true, true, true};

    std::unique_ptr<QSMaskStrokeCanvas> strokeCanvas_;
    QImage bitmapContext_;
    QImage maskOverlay_;
    QImage mergeOverlay_;
    // Tasks that come back to the main thread hold a weak reference: the canvas may be gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    // Last member: stopped first, before anything its tasks might reach.
    QSMaskCanvasWorker worker_;
};
