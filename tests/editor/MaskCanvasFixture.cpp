/*
 * Supplies the mask tests with a fake engine, a ready-made canvas and point paths for strokes. The
 * engine answers the canvas by logging its calls under one mutex, so a test may read the log while
 * pushes arrive from another thread, and a gate can hold pushes back. CanvasRig turns a list of
 * points into one complete stroke.
 */
#include "tests/editor/MaskCanvasFixture.h"

#include <QImage>
#include <cmath>

namespace mask_test {

void RecordingEngine::setPreviewMask(const uint8_t* const masks[], int index) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting gives up the mutex, so the log stays readable and releasePushes() can open the gate.
    // The bytes are copied only after the wait: a held push records the buffer as it is on
    // release.
    gate_.wait(lock, [this] { return !held_; });
    Push push{index, {}};
    if (masks[index]) push.bytes.assign(masks[index], masks[index] + static_cast<size_t>(width_) * height_);
    pushes_.push_back(std::move(push));
}

void RecordingEngine::preparePreview(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    prepared_.push_back(n);
}

platform::Image RecordingEngine::getPreviewResult(int) const {
    // The picture tells how many pushes had arrived: its width.
    std::lock_guard<std::mutex> lock(mutex_);
    // One more than the count, since a QImage of width zero would be null before the first push.
    QImage picture(static_cast<int>(pushes_.size()) + 1, 1, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    return platform::Image(picture);
}

const uint8_t* RecordingEngine::getPreviewImage(int) const {
    return rgb_.empty() ? nullptr : rgb_.data();
}

void RecordingEngine::resetMaskOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++resets_;
}

void RecordingEngine::holdPushes() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void RecordingEngine::releasePushes() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    gate_.notify_all();
}

std::vector<RecordingEngine::Push> RecordingEngine::pushes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pushes_;
}

std::vector<int> RecordingEngine::prepared() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return prepared_;
}

int RecordingEngine::resets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resets_;
}

Bytes RecordingEngine::engineCopy(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Searches from the newest push back. An empty result means no push for the slot or a last
    // push without a mask.
    for (auto it = pushes_.rbegin(); it != pushes_.rend(); ++it)
        if (it->slot == slot) return it->bytes;
    return {};
}

CanvasRig::CanvasRig(int w, int h, double brush)
    : width(w), height(h), engine(w, h), canvas(std::make_unique<QSMaskCanvas>(engine, table)) {
    canvas->takeBitmapSizeFromEngine();
    canvas->setLoadedCount(3);
    canvas->setScale(1, 1);
    setBrush(brush);
    canvas->setBitmapMask(1);
}

void CanvasRig::setBrush(double pixels) {
    canvas->setLineDepth(pixels * QSMaskCanvas::kBrushReference / width);
}

void CanvasRig::stroke(const Points& points, bool erase) {
    // Brush mode true paints and false erases, so equality means the wrong mode is on. The mode
    // stays as set after the stroke; points must not be empty.
    if (canvas->getBrushMode() == erase) canvas->toggleBrushMode();
    canvas->beginStroke(points.front());
    for (size_t i = 1; i < points.size(); ++i) canvas->moveStroke(points[i]);
    canvas->endStroke();
}

Bytes CanvasRig::buffer(int slot) const {
    const uint8_t* data = table.buffer(slot);
    return data ? Bytes(data, data + bytes()) : Bytes();
}

Points ring(QPointF centre, double radius, int steps) {
    // Gives steps + 1 points, the last back on the first to close the ring.
    return arc(centre, radius, 0, 360, steps);
}

Points arc(QPointF centre, double radius, double fromDegrees, double toDegrees, int steps) {
    Points points;
    for (int i = 0; i <= steps; ++i) {
        // Needs steps above 0. With y growing downwards, rising angles turn clockwise on screen:
        // 90 degrees is below the centre.
        const double angle = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * M_PI / 180;
        points.emplace_back(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    return points;
}

Points line(QPointF from, QPointF to, int steps) {
    Points points;
    for (int i = 0; i <= steps; ++i) points.push_back(from + (to - from) * (double(i) / steps));
    return points;
}

}  // namespace mask_test
