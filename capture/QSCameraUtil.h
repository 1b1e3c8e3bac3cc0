#pragma once

#include <QPointF>
#include <QRectF>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "capture/QSCameraUtilDelegate.h"
#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraSetting.h"
#include "platform/camera/CameraThread.h"

namespace platform {
class CameraPreview;
class CameraPreviewView;
class CaptureSession;
class View;
}  // namespace platform

// The camera of the capture view: one capture session with one camera input, a still output
// that gives JPEG bytes, a live preview, the camera's settings and a switch between the back
// and the front camera. Every operation is queued on the camera's own thread and runs there
// in the order it was asked for, whichever thread asked; results reach the delegate from that
// thread. Pictures of the front camera are mirrored left to right, as the user saw them.
class QSCameraUtil {
public:
    using SessionFactory = std::function<std::unique_ptr<platform::CaptureSession>()>;

    // A wrapper over the process's camera (see platform::CameraSource), owned by the caller.
    static std::unique_ptr<QSCameraUtil> helperWithCamera(int camera);

    // camera 0: the front camera when there is one; any other value: the back camera. The
    // factory runs on the camera thread; the constructor returns once the camera is open.
    QSCameraUtil();
    explicit QSCameraUtil(int camera);
    QSCameraUtil(int camera, SessionFactory factory);
    ~QSCameraUtil();

    QSCameraUtil(const QSCameraUtil&) = delete;
    QSCameraUtil& operator=(const QSCameraUtil&) = delete;

    // The cameras of the session, as listed when the camera was opened or last switched.
    int numberOfCameras() const;
    bool backCameraAvailable() const;
    bool frontCameraAvailable() const;
    // camera -1: false; 0: the first front camera; other: the first back camera.
    bool flashAvailable(int camera) const;
    bool torchAvailable() const;
    // The first camera at that position, else the default camera.
    std::optional<platform::CameraDeviceInfo> backCamera() const;
    std::optional<platform::CameraDeviceInfo> frontCamera() const;

    bool isUsingFrontCamera() const { return usingFrontCamera_; }
    // False when no camera could be opened: then nothing starts and every capture fails.
    bool hasSession() const { return hasSession_; }
    bool isSessionRunning() const { return sessionRunning_; }

    QSCameraUtilDelegate* delegate() const { return delegate_; }
    void setDelegate(QSCameraUtilDelegate* delegate) { delegate_ = delegate; }

    // The live picture, for a view to show; it outlives the wrapper while a view holds it.
    std::shared_ptr<platform::CameraPreview> preview() const { return preview_; }
    // With a session: the live picture as a subview filling the view's bounds as they are now
    // (aspect fill). Without one the view stays empty.
    void embedPreviewInView(platform::View* view);
    // Null without a session; else a new view of that frame showing the live picture.
    std::unique_ptr<platform::View> previewWithFrame(const QRectF& frame);
    // The live picture embedded in the view, or null.
    static platform::CameraPreviewView* previewInView(platform::View* view);
    // Turns the embedded picture by the device orientation and fits it to the view again.
    void layoutPreviewInView(platform::View* view);

    void startRunningSession();
    void stopRunningSession();
    void switchCameras();
    void captureImage();

    void setFocusMode(int mode);
    void setFocusMode(int mode, QPointF pointOfInterest);
    void setExposureMode(int mode);
    void setExposureMode(int mode, QPointF pointOfInterest);
    void setWhiteBalance(int mode);
    void setFlashMode(int mode);
    void setTorchMode(int mode);

    // Picture orientation (0 up, 1 down, 2 left, 3 right, 4 to 7 the same mirrored) for a
    // device orientation (1 portrait, 2 upside down, 3 landscape left, 4 landscape right).
    static int imageOrientation(int deviceOrientation, bool frontCamera, bool mirror);
    // For the device as it is held now; a desktop is always held in portrait.
    static int currentImageOrientationUsingFrontCamera(bool frontCamera, bool mirror);
    int currentImageOrientation() const;

    // Blocks until every operation asked for so far has run (tests, teardown). Captures that
    // a real camera is still taking may report later.
    void waitUntilIdle();

private:
    void establishCamera(int camera);
    void refreshDevices();
    void switchInput();
    void capture();
    void applyMode(platform::CameraSetting setting, int mode);
    // Focus or exposure: the point first (when the camera takes one), then the mode.
    void applyModeAtPoint(platform::CameraSetting setting, int mode, QPointF pointOfInterest);
    void stillCaptured(const QByteArray& jpeg, bool fromFrontCamera);
    // A camera may drop the captures it still owes when it stops: each is answered as failed
    // then, so that nobody waits for it; an answer the camera gives later is not passed on.
    void answerPendingCaptures(const QString& reason);
    void reportFailure(const platform::CameraError& error);
    void post(std::function<void()> task);
    std::optional<platform::CameraDeviceInfo> firstAt(platform::CameraPosition position) const;
    std::optional<platform::CameraDeviceInfo> deviceFor(bool front) const;

    std::shared_ptr<platform::CameraPreview> preview_;
    std::unique_ptr<platform::CaptureSession> session_;  // used on the camera thread only
    std::atomic<QSCameraUtilDelegate*> delegate_{nullptr};
    std::atomic<bool> usingFrontCamera_{false};
    std::atomic<bool> hasSession_{false};
    std::atomic<bool> sessionRunning_{false};
    mutable std::mutex devicesMutex_;
    std::vector<platform::CameraDeviceInfo> devices_;
    std::optional<platform::CameraDeviceInfo> defaultDevice_;
    // Captures asked of the session whose answer has not come; camera thread only.
    std::vector<std::shared_ptr<bool>> pendingCaptures_;
    // Last member: it goes first, after running what is still queued.
    platform::CameraThread cameraThread_;
};
