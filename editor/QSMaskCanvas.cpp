/*
 * Turns canvas points into bytes of the edited slot's mask and keeps the overlay, the undo list
 * and the engine in step with them. The bitmap size has to be taken from the engine before
 * setBitmapMask selects a slot, because beginStroke refuses to act without the contexts made
 * there. A move merges one segment into the buffer and raises the slot's revision; the end of the
 * stroke fills a loop, records the entry and posts a copy to the worker. Undo rebuilds the buffer
 * from the recorded entries, while a refinement from the worker is accepted only if the revision
 * still matches.
 */
#include "editor/QSMaskCanvas.h"

#include <opencv2/core.hpp>

#include <cmath>
#include <cstring>

#include "editor/QSMaskCanvasListener.h"
#include "editor/QSMaskEngine.h"
#include "editor/QSMaskMerge.h"
#include "editor/QSMaskViewGuideHook.h"
#include "engine/filter/MXFilter.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"

namespace {

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

SharedBytes copyOf(const uint8_t* buffer, size_t bytes) {
    // A null result stands for a slot without a buffer, which updateMask passes on as a null table
    // entry.
    if (!buffer) return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(buffer, buffer + bytes);
}

}  // namespace

QSMaskCanvas::QSMaskCanvas(QSMaskEngine& engine, QSMaskBufferTable& buffers) : engine_(engine), buffers_(buffers) {}

QSMaskCanvas::~QSMaskCanvas() {
    // This still calls the listener and posts a task that uses the engine, so a listener that is
    // set and the engine must both outlive the canvas.
    clear();
}

bool QSMaskCanvas::isClearMarker(const Stroke& stroke) {
    // One element is enough to tell a marker apart: endStroke records a path only when it has more
    // than two elements, the brush size and at least two points.
    return stroke.size() == 1 && static_cast<int>(stroke[0].x()) == 1;
}

void QSMaskCanvas::takeBitmapSizeFromEngine() {
    bitmapWidth_ = engine_.getPreviewWidth();
    bitmapHeight_ = engine_.getPreviewHeight();
}

void QSMaskCanvas::setScale(double scaleX, double scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

double QSMaskCanvas::calcBrushSize() const {
    // The size is in bitmap pixels and shrinks as the zoom grows, so the brush keeps its width
    // under the finger. With depth 120, width 1224 and zoom 2 it is 120 * 1224 / (2 * 2448) = 30,
    // or -30 for the eraser. The zoom must not be zero.
    const double size = lineDepth_ * bitmapWidth_ / (zoomScale_ * kBrushReference);
    return brushMode_ ? size : -size;
}

bool QSMaskCanvas::toggleBrushMode() {
    brushMode_ = !brushMode_;
    return brushMode_;
}

QPointF QSMaskCanvas::toBitmap(const QPointF& point) const {
    return QPointF(point.x() * scaleX_, point.y() * scaleY_);
}

const std::vector<QSMaskCanvas::Stroke>& QSMaskCanvas::maskPoints(int slot) const {
    static const std::vector<Stroke> none;
    return QSMaskBufferTable::isSlot(slot) ? maskPoints_[slot] : none;
}

// ---- Slots and overlays ---------------------------------------------------------------------

void QSMaskCanvas::setBitmapMask(int slot) {
    if (!QSMaskBufferTable::isSlot(slot)) return;
    currentIdx_ = slot;
    editable_ = false;
    currentPath_.clear();
    // The image only wraps the buffer's memory, so it is dropped before ensure may replace that
    // buffer. A null context also makes editedBuffer return null, which blocks painting for slot 0
    // and for an empty bitmap.
    bitmapContext_ = QImage();
    strokeCanvas_.reset();
    if (bufferBytes() == 0) return;
    strokeCanvas_ = std::make_unique<QSMaskStrokeCanvas>(bitmapWidth_, bitmapHeight_);
    if (slot == 0) {
        removeMaskOverlay();
        return;
    }
    uint8_t* buffer = buffers_.ensure(slot, bufferBytes());
    bitmapContext_ = QImage(buffer, bitmapWidth_, bitmapHeight_, bitmapWidth_, QImage::Format_Alpha8);
    drawMaskAndLine();
}

bool QSMaskCanvas::remainMasked() const {
    // With a loaded count of 3, slots 1 and 2 are looked at. A slot that was merely selected
    // already has a zeroed buffer from setBitmapMask, so it does not count as remaining even when
    // nothing was painted.
    for (int slot = 1; slot < loadedCount_ && slot < QSMaskBufferTable::kSlotCount; ++slot)
        if (!buffers_.buffer(slot)) return true;
    return false;
}

void QSMaskCanvas::drawMaskAndLine() {
    const uint8_t* buffer = editedBuffer();
    if (!buffer) {
        removeMaskOverlay();
        return;
    }
    maskOverlay_ = colours_.slotOverlay(buffer, bitmapWidth_, bitmapHeight_, currentIdx_);
    if (listener_) listener_->maskOverlayChanged(maskOverlay_);
}

void QSMaskCanvas::drawAccumulateMask(int editedSlot) {
    if (bufferBytes() == 0) return;
    mergeOverlay_ = colours_.othersOverlay(buffers_.table(), bitmapWidth_, bitmapHeight_, editedSlot);
    if (listener_) listener_->mergeOverlayChanged(mergeOverlay_);
}

void QSMaskCanvas::removeMaskOverlay() {
    maskOverlay_ = QImage();
    if (listener_) listener_->maskOverlayChanged(maskOverlay_);
}

// ---- Strokes --------------------------------------------------------------------------------

bool QSMaskCanvas::beginStroke(const QPointF& point) {
    if (currentIdx_ == 0 || !editedBuffer() || !strokeCanvas_) return false;
    if (!brushMode_ && !hasMaskOverlay()) return false;  // nothing shown, nothing to erase
    brushSize_ = calcBrushSize();
    // The signed size is stored with the path, so a replay uses the width and the paint or erase
    // choice of that moment even if zoom or brush mode change later.
    currentPath_ = {QPointF(0, brushSize_), point};
    pts_ = toBitmap(point);
    strokeCanvas_->setLineWidth(std::abs(brushSize_));
    editable_ = true;
    return true;
}

bool QSMaskCanvas::moveStroke(const QPointF& point) {
    if (!editable_) return false;
    currentPath_.push_back(point);
    const QPointF to = toBitmap(point);
    const QRect area = strokeCanvas_->drawSegment(pts_, to);
    pts_ = to;
    uint8_t* buffer = editedBuffer();
    strokeCanvas_->mergeInto(buffer, brushSize_ > 0);
    // A refinement started before this segment now finds another revision and is dropped instead
    // of overwriting the new paint.
    ++revision_[currentIdx_];
    if (!maskOverlay_.isNull()) {
        colours_.updateSlotOverlay(maskOverlay_, buffer, area, currentIdx_);
        if (listener_) listener_->maskOverlayChanged(maskOverlay_);
    } else {
        // After a clear there is no overlay to patch, so the first segment builds a whole one;
        // later segments update only their own area.
        drawMaskAndLine();
    }
    return true;
}

bool QSMaskCanvas::endStroke() {
    if (!editable_) return false;
    editable_ = false;
    // A start and one move already merged a segment: it is recorded and pushed like any stroke.
    std::optional<QRect> changed;
    if (currentPath_.size() > 2) {
        maskPoints_[currentIdx_].push_back(currentPath_);
        // The fill comes before the checkpoint and the push, so both hold the filled loop. The
        // checkpoint is numbered by the list length after push_back, that is, by how many entries
        // it already contains.
        changed = fillLoop(editedBuffer());
        keepCheckpoint(currentIdx_, maskPoints_[currentIdx_].size(), editedBuffer());
        showGuideAfterLoop();
        updateMask();
    }
    currentPath_.clear();
    // The redraw after a stroke: every segment is merged already, so only the filled area changed.
    refreshMaskOverlay(changed);
    return true;
}

std::optional<QRect> QSMaskCanvas::fillLoop(uint8_t* buffer) const {
    return QSMaskMerge::fillClosedLoop(buffer, bitmapWidth_, bitmapHeight_);
}

// Redraws only the area that changed, when the overlay is up to date elsewhere.
void QSMaskCanvas::refreshMaskOverlay(const std::optional<QRect>& area) {
    const uint8_t* buffer = editedBuffer();
    if (!buffer || maskOverlay_.isNull()) {
        drawMaskAndLine();
        return;
    }
    if (area) colours_.updateSlotOverlay(maskOverlay_, buffer, *area, currentIdx_);
    if (listener_) listener_->maskOverlayChanged(maskOverlay_);
}

void QSMaskCanvas::showGuideAfterLoop() const {
    if (!guideHook_) return;
    const int last = guideHook_->lastGuide();
    if (last == 6 || last == 8) guideHook_->showGuide(remainMasked() ? 7 : 9);
}

void QSMaskCanvas::mergeStrokeCanvas() {
    uint8_t* buffer = editedBuffer();
    if (!buffer || !strokeCanvas_) return;
    // The sign of brushSize_ decides between painting and erasing here, not brushMode_, which may
    // have been toggled since the last stroke.
    strokeCanvas_->mergeInto(buffer, brushSize_ > 0);
    ++revision_[currentIdx_];
}

// ---- Redraw, undo and clear -----------------------------------------------------------------

void QSMaskCanvas::redraw(DrawState state) {
    switch (state) {
    case kDrawMerge:
        mergeStrokeCanvas();
        drawMaskAndLine();
        break;
    case kDrawReplay:
        replay();
        break;
    case kDrawClear:
        if (uint8_t* buffer = editedBuffer()) {
            std::memset(buffer, 0, bufferBytes());
            ++revision_[currentIdx_];
            // A zeroed buffer is exactly what a replay of a list ending in a clear marker gives,
            // so checkpoints may be kept again even after a refinement.
            replayable_[currentIdx_] = true;
        }
        removeMaskOverlay();
        updateMask();
        break;
    case kDrawNothing:
        break;
    }
}

void QSMaskCanvas::maskUndo() {
    auto& strokes = maskPoints_[currentIdx_];
    if (strokes.empty()) return;
    strokes.pop_back();
    // Checkpoints that include the removed entry are stale. Going from 16 entries to 15 drops the
    // one at 16 and keeps the one at 8, so only the entries at index 8 to 14 are replayed. A
    // removed clear marker brings back the strokes before it in the same way.
    checkpoints_[currentIdx_].erase(checkpoints_[currentIdx_].upper_bound(strokes.size()),
                                    checkpoints_[currentIdx_].end());
    redraw(kDrawReplay);
}

void QSMaskCanvas::maskClear() {
    auto& strokes = maskPoints_[currentIdx_];
    if (strokes.empty() && !hasMaskOverlay()) return;
    // A second clear in a row adds no marker, so a single undo is enough to take the clearing
    // back.
    if (!strokes.empty() && isClearMarker(strokes.back())) return;
    strokes.push_back(clearMarker());
    redraw(kDrawClear);
}

void QSMaskCanvas::replay() {
    uint8_t* buffer = editedBuffer();
    if (!buffer || !strokeCanvas_) return;
    const auto& strokes = maskPoints_[currentIdx_];
    // The search runs backwards for the last clear marker and ends at -1 when there is none;
    // entries before a marker cannot affect the result.
    int marker = static_cast<int>(strokes.size()) - 1;
    while (marker >= 0 && !isClearMarker(strokes[marker])) --marker;

    bool drawn = false;
    const size_t start = replayStart(currentIdx_, marker, buffer, drawn);
    for (size_t i = start; i < strokes.size(); ++i) {
        // replayStroke stands first in the condition because || would skip the call, and with it
        // the painting, once drawn is true.
        drawn = replayStroke(strokes[i], buffer) || drawn;
        keepCheckpoint(currentIdx_, i + 1, buffer);
    }
    // This is set only after the loop: from here on the buffer matches its list, whatever a
    // refinement had done to it before.
    replayable_[currentIdx_] = true;
    ++revision_[currentIdx_];

    if (drawn)
        drawMaskAndLine();
    else
        removeMaskOverlay();
    updateMask();
}

// Puts the state the replay starts from into the buffer and returns the first entry to replay:
// after the last clear marker zeros, before it the baseline (or zeros), unless a checkpoint
// lies further on.
size_t QSMaskCanvas::replayStart(int slot, int marker, uint8_t* buffer, bool& drawn) {
    const size_t afterMarker = static_cast<size_t>(marker + 1);
    const auto& saved = checkpoints_[slot];
    auto checkpoint = saved.upper_bound(maskPoints_[slot].size());
    // The test against begin() must come first, since stepping back from it is undefined. With 20
    // entries and a marker at index 9, afterMarker is 10: a checkpoint at 16 is used and entries
    // 16 to 19 are replayed, while one at 8 predates the clear and is ignored.
    if (checkpoint != saved.begin() && (--checkpoint)->first > afterMarker) {
        std::memcpy(buffer, checkpoint->second.data(), bufferBytes());
        drawn = true;
        return checkpoint->first;
    }
    const QByteArray& baseline = buffers_.baseline(slot);
    // A baseline whose length differs from the current bitmap is ignored, as copying it would read
    // or leave bytes out of range.
    if (marker < 0 && static_cast<size_t>(baseline.size()) == bufferBytes()) {
        std::memcpy(buffer, baseline.constData(), bufferBytes());
        drawn = true;
    } else {
        std::memset(buffer, 0, bufferBytes());
    }
    return afterMarker;
}

void QSMaskCanvas::keepCheckpoint(int slot, size_t entries, const uint8_t* buffer) {
    if (!buffer || !replayable_[slot] || entries % kCheckpointEvery != 0) return;
    auto& saved = checkpoints_[slot];
    // The count check avoids building a full copy of the mask that emplace would only throw away
    // when the entry exists.
    if (saved.count(entries) == 0) saved.emplace(entries, std::vector<uint8_t>(buffer, buffer + bufferBytes()));
}

// Replays exactly what live painting did, then the loop fill, for paint and eraser strokes
// alike, so that undo gives the buffer the user saw. Live painting merges segment by segment;
// for paint that equals one merge of all segments (a pixel takes the highest coverage and keeps
// its eraser bit), while erasing compounds where segments overlap, so it merges each segment.
bool QSMaskCanvas::replayStroke(const Stroke& stroke, uint8_t* buffer) {
    if (stroke.size() < 3) return false;
    brushSize_ = stroke[0].y();
    const bool painting = brushSize_ > 0;
    strokeCanvas_->setLineWidth(std::abs(brushSize_));
    // Element 0 is the brush size and element 1 the start point, so the first segment ends at
    // element 2.
    for (size_t i = 2; i < stroke.size(); ++i) {
        strokeCanvas_->drawSegment(toBitmap(stroke[i - 1]), toBitmap(stroke[i]));
        if (!painting) strokeCanvas_->mergeInto(buffer, false);
    }
    if (painting) strokeCanvas_->mergeInto(buffer, true);
    fillLoop(buffer);
    return true;
}

// ---- Engine ---------------------------------------------------------------------------------

void QSMaskCanvas::updateMask(int slot) {
    if (!QSMaskBufferTable::isSlot(slot)) return;
    SharedBytes copy = copyOf(buffers_.buffer(slot), buffers_.bufferSize(slot));
    QSMaskEngine* engine = &engine_;
    worker_.post([engine, slot, copy] {
        // The table lives on the worker's stack and the bytes only as long as the task, so the
        // engine can rely on these pointers only during the call. The entries of the other slots
        // are null.
        const uint8_t* table[QSMaskBufferTable::kSlotCount] = {};
        if (copy) table[slot] = copy->data();
        engine->setPreviewMask(table, slot);
    });
}

void QSMaskCanvas::preparePreview(int slot) {
    QSMaskEngine* engine = &engine_;
    worker_.post([engine, slot] { engine->preparePreview(slot); });
}

void QSMaskCanvas::reProcessMask(int count) {
    // The pushes are queued ahead of preparePreview, and the serial worker runs them in that
    // order, so the layers are composed from the new masks.
    for (int slot = 0; slot < count && slot < QSMaskBufferTable::kSlotCount; ++slot) updateMask(slot);
    // The outer layers are rebuilt at once, so the preview never shows the old setting.
    preparePreview(currentIdx_);
}

void QSMaskCanvas::reProcessAutoFit(int count) {
    reProcessMask(count);
}

void QSMaskCanvas::setBitMapMaskFroDraft(const QList<QByteArray>& masks) {
    // Widening before the multiplication keeps a large preview from overflowing int. The size is
    // asked of the engine, so a draft can be restored before the canvas has taken its bitmap size.
    const qsizetype expected = static_cast<qsizetype>(engine_.getPreviewWidth()) * engine_.getPreviewHeight();
    for (int slot = 0; slot < masks.size() && slot < QSMaskBufferTable::kSlotCount; ++slot) {
        const QByteArray& bytes = masks[slot];
        if (bytes.isEmpty()) continue;
        if (bytes.size() != expected) {
            MX_TRACE("draft mask %d holds %lld bytes, %lld expected: not used", slot,
                     static_cast<long long>(bytes.size()), static_cast<long long>(expected));
            continue;
        }
        buffers_.setBaseline(slot, bytes);
        buffers_.adopt(slot, bytes);
        // The old checkpoints grew from another starting state; a replay from one of them would
        // bring back the mask from before the restore.
        checkpoints_[slot].clear();
        replayable_[slot] = true;
        ++revision_[slot];
        updateMask(slot);
    }
}

void QSMaskCanvas::autoRefinement(std::function<void()> done) {
    const int slot = currentIdx_;
    const uint8_t* buffer = editedBuffer();
    if (!buffer) {
        // Without an edited buffer the callback runs at once, inside this call, not later from the
        // main queue.
        if (done) done();
        return;
    }
    auto work = std::make_shared<std::vector<uint8_t>>(buffer, buffer + bufferBytes());
    const unsigned revision = revision_[slot];
    const int width = bitmapWidth_, height = bitmapHeight_;
    QSMaskEngine* engine = &engine_;
    std::weak_ptr<int> alive = life_;
    worker_.post([=, this] {
        // When the engine has no image for the slot, the copy goes back unrefined, and the
        // callback still runs.
        if (const uint8_t* rgb = engine->getPreviewImage(slot)) {
            // Both wrappers use existing memory without copying: the picture as three bytes per
            // pixel in rows of width * 3, and the mask over work, which is what applyRefinement
            // receives. The preview image must therefore have the bitmap's dimensions.
            const cv::Mat image(height, width, CV_8UC3, const_cast<uint8_t*>(rgb), static_cast<size_t>(width) * 3);
            QImage mask(work->data(), width, height, width, QImage::Format_Alpha8);
            engine::MXFilter::autoRefinement(image, &mask);
        }
        platform::MainQueue::post([=, this] {
            // The canvas is destroyed on the main thread, where this check also runs, so it cannot
            // vanish between the check and the calls below. If it is gone, the callback is not run
            // either.
            if (alive.expired()) return;
            applyRefinement(slot, revision, *work);
            if (done) done();
        });
    });
}

void QSMaskCanvas::applyRefinement(int slot, unsigned revision, const std::vector<uint8_t>& refined) {
    uint8_t* buffer = buffers_.buffer(slot);
    // If the copy was taken at revision 5 and one segment was painted meanwhile, the slot is at 6
    // and the result is dropped, so the user's stroke wins over the refinement.
    if (!buffer || buffers_.bufferSize(slot) != refined.size() || revision_[slot] != revision) {
        MX_TRACE("mask %d changed while it was refined: result dropped", slot);
        return;
    }
    std::memcpy(buffer, refined.data(), refined.size());
    ++revision_[slot];
    // The stroke list cannot reproduce refined bytes, so no checkpoints are taken from them; the
    // next undo rebuilds the mask without the refinement.
    replayable_[slot] = false;
    updateMask(slot);
    if (slot == currentIdx_) redraw(kDrawMerge);
}

platform::Image QSMaskCanvas::getPreview() {
    worker_.waitUntilIdle();
    return engine_.getPreviewResult(currentIdx_);
}

void QSMaskCanvas::clear() {
    maskOverlay_ = QImage();
    mergeOverlay_ = QImage();
    if (listener_) {
        listener_->maskOverlayChanged(maskOverlay_);
        listener_->mergeOverlayChanged(mergeOverlay_);
    }
    // The wrapper goes before freeAll releases the memory under it. The slot index stays, but
    // painting is refused until setBitmapMask makes new contexts.
    bitmapContext_ = QImage();
    strokeCanvas_.reset();
    buffers_.freeAll();
    for (auto& strokes : maskPoints_) strokes.clear();
    for (auto& saved : checkpoints_) saved.clear();
    replayable_.fill(true);
    currentPath_.clear();
    editable_ = false;
    QSMaskEngine* engine = &engine_;
    // Queued behind the earlier pushes, the reset has the last word over masks still waiting on
    // the worker.
    worker_.post([engine] { engine->resetMaskOnly(); });
    brushMode_ = true;
}
