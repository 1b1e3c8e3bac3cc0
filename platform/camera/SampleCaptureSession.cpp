/*
 * Draws frames of a generated scene on demand and keeps their JPEG and preview under the frame
 * index. Both caches are filled by stillFrame, which previewFrame and prepareFrame also go
 * through, so asking for a preview leaves the JPEG ready too. One mutex guards the scene pointer
 * and both maps, but it is not held while a frame is drawn and encoded.
 */
#include "platform/camera/SampleCaptureSession.h"

#include <algorithm>

#include "platform/JpegCodec.h"
#include "platform/SampleScene.h"

namespace platform {

SampleCaptureSession::SampleCaptureSession(QSize frameSize, int frameCount)
    : frameSize_(frameSize), frameCount_(std::max(frameCount, SampleScene::kMinimumFrameCount)) {}

SampleCaptureSession::~SampleCaptureSession() = default;

std::vector<CameraDeviceInfo> SampleCaptureSession::frameDevices() const {
    return {
        CameraDeviceInfo{"sample:back", "Sample camera (back)", CameraPosition::Back, true, true},
        CameraDeviceInfo{"sample:front", "Sample camera (front)", CameraPosition::Front, true, true},
    };
}

const SampleScene& SampleCaptureSession::scene() {
    // Made on first use, on the camera thread, so that opening the camera stays quick.
    std::lock_guard lock(mutex_);
    if (!scene_) scene_ = std::make_unique<SampleScene>(frameSize_, frameCount_);
    return *scene_;
}

QImage SampleCaptureSession::scenePicture(int index) { return scene().frame(index); }

QByteArray SampleCaptureSession::stillFrame(int index) {
    {
        std::lock_guard lock(mutex_);
        const auto cached = stills_.find(index);
        if (cached != stills_.end()) return cached->second;
    }
    // Runs without the lock because scene() takes the same non-recursive mutex. Two threads may
    // therefore make the same frame; the later JPEG then replaces the earlier one.
    const QImage picture = scenePicture(index);
    const QByteArray jpeg = JpegCodec::encode(picture, kJpegQuality);
    std::lock_guard lock(mutex_);
    // An empty result is not kept, so the next call tries again.
    if (!jpeg.isEmpty()) stills_[index] = jpeg;
    if (!picture.isNull()) previews_.try_emplace(index, fitToPreview(picture));
    return jpeg;
}

QImage SampleCaptureSession::previewFrame(int index) {
    {
        std::lock_guard lock(mutex_);
        const auto cached = previews_.find(index);
        if (cached != previews_.end()) return cached->second;
    }
    stillFrame(index);
    std::lock_guard lock(mutex_);
    const auto made = previews_.find(index);
    return made == previews_.end() ? QImage() : made->second;
}

}  // namespace platform
