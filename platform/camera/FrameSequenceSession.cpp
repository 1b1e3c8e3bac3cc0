/*
 * Plays a camera from numbered frames that subclasses supply. One index, nextFrame_, ties preview
 * and capture together: the preview shows the frame at that index, and captureStill() serves it
 * and moves the index on, wrapping at the end. The mutex guards the mutable state against calls
 * from other threads, and it is released before pictures are made, completions run or the preview
 * is updated.
 */
#include "platform/camera/FrameSequenceSession.h"

#include <algorithm>

#include "platform/camera/CameraPreview.h"

namespace platform {

void FrameSequenceSession::setFaults(const CameraFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

CameraFaults FrameSequenceSession::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<CameraSettingChange> FrameSequenceSession::settingChanges() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

void FrameSequenceSession::clearSettingChanges() {
    std::lock_guard lock(mutex_);
    changes_.clear();
}

int FrameSequenceSession::nextFrameIndex() const {
    std::lock_guard lock(mutex_);
    return nextFrame_;
}

std::vector<CameraDeviceInfo> FrameSequenceSession::devices() {
    if (frameCount() <= 0) return {};
    return frameDevices();
}

bool FrameSequenceSession::setInput(const CameraDeviceInfo& device, QString* error) {
    const std::vector<CameraDeviceInfo> known = devices();
    const bool listed = std::find(known.begin(), known.end(), device) != known.end();
    // Without frames devices() is empty, so no device counts as listed and opening fails.
    if (faults().failInput || !listed) {
        if (error) *error = QString("Cannot open camera \"%1\"").arg(device.description);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        input_ = device;
    }
    if (isRunning()) presentNextFrame();
    return true;
}

std::optional<CameraDeviceInfo> FrameSequenceSession::input() const {
    std::lock_guard lock(mutex_);
    return input_;
}

bool FrameSequenceSession::setPhotoPreset() { return !faults().refusePhotoPreset; }

void FrameSequenceSession::startRunning() {
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    presentNextFrame();
}

void FrameSequenceSession::stopRunning() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool FrameSequenceSession::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

bool FrameSequenceSession::hasVideoConnection() const {
    std::lock_guard lock(mutex_);
    return input_.has_value() && !faults_.noConnection;
}

bool FrameSequenceSession::isReadyForCapture() const { return isRunning(); }

void FrameSequenceSession::captureStill(StillCompletion completion) {
    // An injected capture error returns before the index moves, so the same frame is still the
    // next one.
    if (const std::optional<QString> error = faults().captureError) {
        completion({}, CameraError{CameraError::CaptureFailed, *error});
        return;
    }
    const int index = nextFrameIndex();
    const QByteArray jpeg = stillFrame(index);
    // A frame that cannot be served is reported once; the next press gets the next frame.
    {
        std::lock_guard lock(mutex_);
        // With 3 frames, index 2 gives 3 % 3 = 0; the max keeps the divisor above zero when there
        // are none. frameCount() runs under the mutex here, so an override must not call a method
        // that locks it.
        nextFrame_ = (index + 1) % std::max(1, frameCount());
    }
    // The index has already moved and the lock is free, so a completion may start another capture
    // and gets the following frame.
    if (jpeg.isEmpty()) {
        completion({}, CameraError{CameraError::EncodeFailed, QString("Frame %1 has no picture").arg(index)});
    } else {
        completion(jpeg, std::nullopt);
    }
    if (isRunning()) presentNextFrame();
    prepareFrame(nextFrameIndex());
}

bool FrameSequenceSession::lockForConfiguration() { return !faults().failLock; }

void FrameSequenceSession::unlockForConfiguration() {}

bool FrameSequenceSession::isModeSupported(CameraSetting setting, int mode) const {
    std::lock_guard lock(mutex_);
    return !faults_.unsupportedModes.contains({setting, mode});
}

void FrameSequenceSession::setMode(CameraSetting setting, int mode) {
    // Modes are recorded without a support check. inputPosition() and record() each take the mutex
    // in turn, so neither may be called with it held.
    record(CameraSettingChange{setting, mode, std::nullopt, inputPosition()});
}

bool FrameSequenceSession::isPointOfInterestSupported(CameraSetting setting) const {
    const bool takesPoint = setting == CameraSetting::Focus || setting == CameraSetting::Exposure;
    return takesPoint && !faults().noPointOfInterest;
}

void FrameSequenceSession::setPointOfInterest(CameraSetting setting, QPointF point) {
    {
        std::lock_guard lock(mutex_);
        points_[setting] = point;
    }
    record(CameraSettingChange{setting, std::nullopt, point, inputPosition()});
}

QPointF FrameSequenceSession::pointOfInterest(CameraSetting setting) const {
    std::lock_guard lock(mutex_);
    const auto found = points_.find(setting);
    // Until a point is set, the centre is reported.
    return found == points_.end() ? QPointF(0.5, 0.5) : found->second;
}

QImage FrameSequenceSession::fitToPreview(const QImage& frame) {
    if (frame.isNull()) return {};
    // Smaller frames are not enlarged. A 4000x3000 frame is limited by its width and becomes
    // 612x459.
    if (frame.width() <= kPreviewWidth && frame.height() <= kPreviewHeight) return frame;
    return frame.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void FrameSequenceSession::presentNextFrame() {
    if (!preview() || !input()) return;
    const QImage frame = previewFrame(nextFrameIndex());
    if (!frame.isNull()) preview()->present(frame);
}

void FrameSequenceSession::record(CameraSettingChange change) {
    std::lock_guard lock(mutex_);
    changes_.push_back(change);
}

CameraPosition FrameSequenceSession::inputPosition() const {
    std::lock_guard lock(mutex_);
    return input_ ? input_->position : CameraPosition::Unspecified;
}

}  // namespace platform
