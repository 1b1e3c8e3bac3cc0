#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>
#include <memory>

#include "platform/camera/CaptureSession.h"

class QCamera;
class QCameraDevice;
class QImageCapture;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace platform {

// A real camera through Qt Multimedia. Made and used on the camera thread. Still pictures
// come out upright in portrait, cut to 3:4 and encoded as JPEG at full quality; the preview
// gets the same cut of the live frames.
class QtCaptureSession : public CaptureSession {
public:
    QtCaptureSession();
    ~QtCaptureSession() override;

    // The system's cameras; call once on the main thread first, so that the media framework
    // settles there.
    static std::vector<CameraDeviceInfo> systemDevices();

    QString backendName() const override { return "system"; }
    std::vector<CameraDeviceInfo> devices() override { return systemDevices(); }
    std::optional<CameraDeviceInfo> defaultDevice() override;
    bool setInput(const CameraDeviceInfo& device, QString* error) override;
    std::optional<CameraDeviceInfo> input() const override { return input_; }
    bool setPhotoPreset() override;
    void startRunning() override;
    void stopRunning() override;
    bool isRunning() const override { return running_; }
    bool hasVideoConnection() const override;
    bool isReadyForCapture() const override;
    void captureStill(StillCompletion completion) override;
    bool lockForConfiguration() override { return true; }  // Qt has no configuration lock
    void unlockForConfiguration() override {}
    bool isModeSupported(CameraSetting setting, int mode) const override;
    void setMode(CameraSetting setting, int mode) override;
    bool isPointOfInterestSupported(CameraSetting setting) const override;
    void setPointOfInterest(CameraSetting setting, QPointF point) override;
    QPointF pointOfInterest(CameraSetting setting) const override;

    static CameraDeviceInfo describe(const QCameraDevice& device);

private:
    void connectCapture();
    void stillArrived(int id, const QImage& picture);
    void stillFailed(int id, const QString& message);
    void liveFrameArrived(const QVideoFrame& frame);
    QSize frameSize() const;

    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QImageCapture> imageCapture_;
    std::unique_ptr<QVideoSink> videoSink_;
    std::unique_ptr<QCamera> camera_;
    std::optional<CameraDeviceInfo> input_;
    std::map<int, StillCompletion> pendingStills_;
    QElapsedTimer sinceLastPreview_;
    bool running_ = false;
    QPointF exposurePoint_{0.5, 0.5};
};

}  // namespace platform
