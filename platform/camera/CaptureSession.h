#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraError.h"
#include "platform/camera/CameraSetting.h"

namespace platform {

class CameraPreview;

// One capture session: the cameras it can open, one camera input, a still output that
// delivers JPEG bytes (upright in portrait) and a live preview. Everything runs on the camera
// thread (CameraThread); the settings act on the camera of the current input.
class CaptureSession {
public:
    // Either JPEG bytes, or no bytes and an error.
    using StillCompletion = std::function<void(const QByteArray& jpeg, const std::optional<CameraError>& error)>;

    virtual ~CaptureSession() = default;

    virtual QString backendName() const = 0;

    // Cameras, in the order the system lists them; the default is the first unless a backend
    // knows better.
    virtual std::vector<CameraDeviceInfo> devices() = 0;
    virtual std::optional<CameraDeviceInfo> defaultDevice();

    // Makes the device the session's one input. On failure the previous input stays and the
    // error says why.
    virtual bool setInput(const CameraDeviceInfo& device, QString* error) = 0;
    virtual std::optional<CameraDeviceInfo> input() const = 0;
    // Full photo resolution; false when the session cannot take it (it then runs at its
    // default high quality).
    virtual bool setPhotoPreset() = 0;

    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
    virtual bool isRunning() const = 0;

    virtual bool hasVideoConnection() const = 0;
    virtual bool isReadyForCapture() const = 0;
    // The completion runs on the camera thread, possibly before this call returns.
    virtual void captureStill(StillCompletion completion) = 0;

    virtual bool lockForConfiguration() = 0;
    virtual void unlockForConfiguration() = 0;
    virtual bool isModeSupported(CameraSetting setting, int mode) const = 0;
    virtual void setMode(CameraSetting setting, int mode) = 0;
    // Focus and exposure only; the point is in the camera's coordinates, (0, 0) to (1, 1)
    // across the sensor held in landscape, as the capture framework takes it.
    virtual bool isPointOfInterestSupported(CameraSetting setting) const = 0;
    virtual void setPointOfInterest(CameraSetting setting, QPointF point) = 0;
    virtual QPointF pointOfInterest(CameraSetting setting) const = 0;

    // Where live frames go while the session runs; nullptr for nowhere.
    void setPreview(std::shared_ptr<CameraPreview> preview) { preview_ = std::move(preview); }

protected:
    const std::shared_ptr<CameraPreview>& preview() const { return preview_; }

private:
    std::shared_ptr<CameraPreview> preview_;
};

}  // namespace platform
