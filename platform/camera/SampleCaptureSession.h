#pragma once

#include <QSize>
#include <map>
#include <memory>
#include <mutex>

#include "platform/camera/FrameSequenceSession.h"

namespace platform {

class SampleScene;

// The built-in sample camera: a back and a front camera that both look at the generated
// sample scene. Each capture is the next frame's JPEG, made once and kept, so that capturing
// costs no more than handing over bytes; the preview shows the frame the next capture gives.
class SampleCaptureSession : public FrameSequenceSession {
public:
    static constexpr QSize kFrameSize{2448, 3264};
    static constexpr int kFrameCount = 6;
    static constexpr float kJpegQuality = 0.9f;

    explicit SampleCaptureSession(QSize frameSize = kFrameSize, int frameCount = kFrameCount);
    ~SampleCaptureSession() override;

    QString backendName() const override { return "sample"; }
    QSize frameSize() const { return frameSize_; }
    // The scene's frame as pixels (made on demand; for checking what the camera serves).
    QImage scenePicture(int index);

protected:
    std::vector<CameraDeviceInfo> frameDevices() const override;
    int frameCount() const override { return frameCount_; }
    QByteArray stillFrame(int index) override;
    QImage previewFrame(int index) override;
    void prepareFrame(int index) override { stillFrame(index); }

private:
    const SampleScene& scene();

    QSize frameSize_;
    int frameCount_;
    std::mutex mutex_;
    std::unique_ptr<SampleScene> scene_;
    std::map<int, QByteArray> stills_;
    std::map<int, QImage> previews_;
};

}  // namespace platform
