#pragma once

#include <QImage>
#include <map>
#include <mutex>

#include "platform/camera/CameraFaults.h"
#include "platform/camera/CameraSettingChange.h"
#include "platform/camera/CaptureSession.h"

namespace platform {

// A capture session over a fixed sequence of frames, for machines without a camera: each
// capture hands over the next frame's JPEG bytes unchanged, the preview shows the frame the
// next capture will give, every setting is applied and recorded. Subclasses supply the frames.
class FrameSequenceSession : public CaptureSession {
public:
    // Largest preview frame; frames are scaled to fit it.
    static constexpr int kPreviewWidth = 612;
    static constexpr int kPreviewHeight = 816;

    // Test seams; safe from any thread.
    void setFaults(const CameraFaults& faults);
    CameraFaults faults() const;
    std::vector<CameraSettingChange> settingChanges() const;
    void clearSettingChanges();
    int nextFrameIndex() const;

    std::vector<CameraDeviceInfo> devices() override;
    bool setInput(const CameraDeviceInfo& device, QString* error) override;
    std::optional<CameraDeviceInfo> input() const override;
    bool setPhotoPreset() override;
    void startRunning() override;
    void stopRunning() override;
    bool isRunning() const override;
    bool hasVideoConnection() const override;
    bool isReadyForCapture() const override;
    void captureStill(StillCompletion completion) override;
    bool lockForConfiguration() override;
    void unlockForConfiguration() override;
    bool isModeSupported(CameraSetting setting, int mode) const override;
    void setMode(CameraSetting setting, int mode) override;
    bool isPointOfInterestSupported(CameraSetting setting) const override;
    void setPointOfInterest(CameraSetting setting, QPointF point) override;
    QPointF pointOfInterest(CameraSetting setting) const override;

    static QImage fitToPreview(const QImage& frame);

protected:
    // The cameras while there are frames to serve.
    virtual std::vector<CameraDeviceInfo> frameDevices() const = 0;
    virtual int frameCount() const = 0;
    // JPEG bytes of a frame; empty when it cannot be made.
    virtual QByteArray stillFrame(int index) = 0;
    // The frame as the preview shows it (upright, at most the preview size).
    virtual QImage previewFrame(int index) = 0;
    // Called on the camera thread once a frame is the next to serve, to make it ahead.
    virtual void prepareFrame(int /*index*/) {}

private:
    void presentNextFrame();
    void record(CameraSettingChange change);
    CameraPosition inputPosition() const;

    mutable std::mutex mutex_;
    CameraFaults faults_;
    std::vector<CameraSettingChange> changes_;
    std::map<CameraSetting, QPointF> points_;
    std::optional<CameraDeviceInfo> input_;
    bool running_ = false;
    int nextFrame_ = 0;
};

}  // namespace platform
