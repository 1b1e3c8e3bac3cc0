/*
 * Drives a capture session from one camera thread and hands JPEG stills to a delegate. Calls that
 * work on the session post a task and return, so they take effect in call order; the constructor
 * and destructor wait for their tasks. The device list is also read by callers' threads and has
 * its own mutex. A still passes from capture through the session's callback to stillCaptured,
 * which mirrors front-camera pictures, or ends in reportFailure. Mode changes meet in applyMode
 * and applyModeAtPoint, which check support before locking the camera.
 */
#include "capture/QSCameraUtil.h"

#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/camera/CameraPreview.h"
#include "platform/camera/CameraPreviewView.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/JpegOrientation.h"

using platform::CameraDeviceInfo;
using platform::CameraError;
using platform::CameraPosition;
using platform::CameraSetting;

namespace {

const QPointF kCentre(0.5, 0.5);

// Points are fractions of the picture and both edges count as inside: (1, 0.5) passes, (1.01, 0.5)
// does not.
bool isInsideCamera(QPointF point) {
    return point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1;
}

// The front camera's picture as the user saw it: upright, mirrored left to right.
QByteArray mirroredJpeg(const QByteArray& jpeg) {
    // The picture is turned upright first, because a left-to-right flip of sideways pixels would
    // look like a top-to-bottom flip to the user.
    const QImage upright = platform::decodeUprightJpeg(jpeg);
    // An empty result tells stillCaptured that the picture could not be made.
    if (upright.isNull()) return {};
    return platform::JpegCodec::encode(upright.mirrored(true, false), 1.0f);
}

// The "cannot" text is used as a format with the mode as its one argument, so it must hold exactly
// one %d. The "changed" text is printed as plain text.
struct ModeTexts {
    const char* changed;
    const char* cannot;
};

ModeTexts textsFor(CameraSetting setting) {
    switch (setting) {
        case CameraSetting::Focus: return {"Changed focus mode", "Cannot support Focus Mode:%d"};
        case CameraSetting::Exposure: return {"Changed exposure mode", "Cannot support Exposure Mode:%d"};
        case CameraSetting::WhiteBalance:
            return {"Changed WhiteBalance mode", "Cannot support WhieteBalance Mode:%d"};
        case CameraSetting::Flash: return {"Changed Flash mode", "Cannot support Flash Mode:%d"};
        case CameraSetting::Torch: return {"Changed Torch mode", "Cannot support Torch Mode:%d"};
    }
    // Reached only by a value outside the enumeration.
    return {"", ""};
}

}  // namespace

std::unique_ptr<QSCameraUtil> QSCameraUtil::helperWithCamera(int camera) {
    return std::make_unique<QSCameraUtil>(camera);
}

QSCameraUtil::QSCameraUtil() : QSCameraUtil(1) {}

QSCameraUtil::QSCameraUtil(int camera) : QSCameraUtil(camera, platform::CameraSource::sessionFactory()) {}

QSCameraUtil::QSCameraUtil(int camera, SessionFactory factory)
    : preview_(std::make_shared<platform::CameraPreview>()) {
    // The session is made on the camera thread, where later tasks use it. An empty factory leaves
    // it null, and the tasks then stop at their hasSession_ checks.
    post([this, camera, factory = std::move(factory)] {
        if (factory) session_ = factory();
        establishCamera(camera);
    });
    // Waiting means the session is set up, or has failed to be, when the constructor returns, so a
    // preview can be embedded straight away.
    cameraThread_.waitUntilIdle();
}

QSCameraUtil::~QSCameraUtil() {
    // Cleared first, so tasks still in the queue no longer report to a receiver.
    delegate_ = nullptr;
    post([this] {
        if (session_) session_->stopRunning();
        // These captures are dropped without an answer, since the delegate is already cleared.
        pendingCaptures_.clear();
        session_.reset();
    });
    // Queued tasks hold a plain pointer to this object, so they must finish before its members are
    // destroyed.
    cameraThread_.waitUntilIdle();
}

void QSCameraUtil::post(std::function<void()> task) { cameraThread_.post(std::move(task)); }

void QSCameraUtil::waitUntilIdle() { cameraThread_.waitUntilIdle(); }

// --- Cameras -------------------------------------------------------------------------------

void QSCameraUtil::refreshDevices() {
    // The session is queried before the lock is taken, so readers on other threads wait only for
    // the two moves below.
    std::vector<CameraDeviceInfo> devices = session_ ? session_->devices() : std::vector<CameraDeviceInfo>{};
    std::optional<CameraDeviceInfo> fallback = session_ && !devices.empty() ? session_->defaultDevice() : std::nullopt;
    std::lock_guard lock(devicesMutex_);
    devices_ = std::move(devices);
    defaultDevice_ = std::move(fallback);
}

int QSCameraUtil::numberOfCameras() const {
    std::lock_guard lock(devicesMutex_);
    return static_cast<int>(devices_.size());
}

// Returns a copy of the first device at the position, so the result stays valid when the list is
// replaced.
std::optional<CameraDeviceInfo> QSCameraUtil::firstAt(CameraPosition position) const {
    std::lock_guard lock(devicesMutex_);
    for (const CameraDeviceInfo& device : devices_) {
        if (device.position == position) return device;
    }
    return std::nullopt;
}

bool QSCameraUtil::backCameraAvailable() const { return firstAt(CameraPosition::Back).has_value(); }

bool QSCameraUtil::frontCameraAvailable() const { return firstAt(CameraPosition::Front).has_value(); }

// Camera -1 means no flash, 0 asks about the front camera and other values about the back one. The
// default device is not considered, so a camera that reports neither position gives false.
bool QSCameraUtil::flashAvailable(int camera) const {
    if (camera == -1) return false;
    const auto device = firstAt(camera == 0 ? CameraPosition::Front : CameraPosition::Back);
    return device && device->hasFlash;
}

bool QSCameraUtil::torchAvailable() const {
    const auto device = firstAt(CameraPosition::Back);
    return device && device->hasTorch;
}

std::optional<CameraDeviceInfo> QSCameraUtil::backCamera() const { return deviceFor(false); }

std::optional<CameraDeviceInfo> QSCameraUtil::frontCamera() const { return deviceFor(true); }

// Falls back to the default device when no camera reports the wanted position, so a lone camera
// can serve as either front or back. The result is empty only if there is no default either.
std::optional<CameraDeviceInfo> QSCameraUtil::deviceFor(bool front) const {
    if (auto device = firstAt(front ? CameraPosition::Front : CameraPosition::Back)) return device;
    // firstAt has released the mutex by now, so it is not locked twice on this thread.
    std::lock_guard lock(devicesMutex_);
    return defaultDevice_;
}

// --- Session -------------------------------------------------------------------------------

void QSCameraUtil::establishCamera(int camera) {
    refreshDevices();
    if (numberOfCameras() == 0) return;
    // Asking for camera 0 without a front camera selects the back one and leaves the flag false,
    // so its stills are not mirrored.
    usingFrontCamera_ = camera == 0 && frontCameraAvailable();
    const std::optional<CameraDeviceInfo> device = deviceFor(usingFrontCamera_);
    QString error;
    if (!device || !session_->setInput(*device, &error)) {
        MX_TRACE("Error establishing device input: %s", qPrintable(error));
        return;
    }
    session_->setPreview(preview_);
    // Set only once an input is in place; the session tasks test this flag before using session_.
    // A refused photo preset is merely traced, and the session stays usable.
    hasSession_ = true;
    if (!session_->setPhotoPreset()) MX_TRACE("Error: Could not set Full Photo Resolution");
}

void QSCameraUtil::startRunningSession() {
    post([this] {
        if (!hasSession_ || session_->isRunning()) return;
        session_->startRunning();
        sessionRunning_ = true;
    });
}

void QSCameraUtil::stopRunningSession() {
    post([this] {
        if (!hasSession_) return;
        session_->stopRunning();
        sessionRunning_ = false;
        // Done after the stop, so captures whose picture did not arrive are reported as failed and
        // their callers are not left waiting.
        answerPendingCaptures(QStringLiteral("The camera stopped before the picture was taken"));
    });
}

void QSCameraUtil::switchCameras() {
    post([this] {
        if (!hasSession_) return;
        switchInput();
        // A focus or exposure point chosen earlier belonged to the previous view, so both go back
        // to the centre. This also runs when switchInput kept the old camera.
        applyModeAtPoint(CameraSetting::Focus, platform::CameraMode::Continuous, kCentre);
        applyModeAtPoint(CameraSetting::Exposure, platform::CameraMode::Continuous, kCentre);
        applyMode(CameraSetting::WhiteBalance, platform::CameraMode::Continuous);
    });
}

void QSCameraUtil::switchInput() {
    // Cameras may have been plugged in or removed since the last look.
    refreshDevices();
    const bool front = !usingFrontCamera_;
    const std::optional<CameraDeviceInfo> device = deviceFor(front);
    QString error;
    // With one camera the same camera comes back: it is already the input.
    const bool sameInput = device && device == session_->input();
    if (!device || (!sameInput && !session_->setInput(*device, &error))) {
        // The camera in use stays, so that the capture view keeps a working camera.
        MX_TRACE("Error switching camera input: %s", qPrintable(error));
        return;
    }
    // Flipped last, so after a failed switch the flag still describes the camera in use.
    usingFrontCamera_ = front;
}

// --- Preview -------------------------------------------------------------------------------

void QSCameraUtil::embedPreviewInView(platform::View* view) {
    if (!view || !hasSession_) return;
    view->addSubview(new platform::CameraPreviewView(preview_, view->bounds()));
}

// The caller owns the returned host view; without a session there is none and the result is null.
std::unique_ptr<platform::View> QSCameraUtil::previewWithFrame(const QRectF& frame) {
    if (!hasSession_) return nullptr;
    auto host = std::make_unique<platform::View>(frame);
    embedPreviewInView(host.get());
    return host;
}

// Searches direct children only and returns the first preview view, or null.
platform::CameraPreviewView* QSCameraUtil::previewInView(platform::View* view) {
    if (!view) return nullptr;
    for (platform::View* subview : view->subviews()) {
        if (auto* preview = qobject_cast<platform::CameraPreviewView*>(subview)) return preview;
    }
    return nullptr;
}

void QSCameraUtil::layoutPreviewInView(platform::View* view) {
    platform::CameraPreviewView* preview = previewInView(view);
    if (!preview) return;
    // A desktop is held in portrait: the picture needs no turn.
    preview->setTransform(QTransform());
    preview->setFrame(view->bounds());
}

// --- Still capture -------------------------------------------------------------------------

void QSCameraUtil::captureImage() {
    post([this] { capture(); });
}

// Asks for one still and makes sure it is answered once. The three checks go from no session,
// through no connection, to not running, so the delegate gets the most basic cause.
void QSCameraUtil::capture() {
    MX_TRACE("Capture Image");
    if (!hasSession_) {
        reportFailure(CameraError{CameraError::NoSession, "No camera session"});
        return;
    }
    if (!session_->hasVideoConnection()) {
        reportFailure(CameraError{CameraError::NoConnection, "No video connection"});
        return;
    }
    if (!session_->isReadyForCapture()) {
        reportFailure(CameraError{CameraError::NotReady, "The camera is not running"});
        return;
    }
    // Taken now, because the cameras may be switched before the picture arrives.
    const bool fromFrontCamera = usingFrontCamera_;
    // Shared between the callback and the pending list. Whichever answers first sets it, so a
    // picture that arrives after stopRunningSession has reported the failure is ignored.
    auto answered = std::make_shared<bool>(false);
    pendingCaptures_.push_back(answered);
    session_->captureStill([this, fromFrontCamera, answered](const QByteArray& jpeg, const std::optional<CameraError>& error) {
        if (*answered) return;
        *answered = true;
        // Compares the shared pointers, not the flags they point to, so just this capture's entry
        // is removed.
        std::erase(pendingCaptures_, answered);
        if (error || jpeg.isEmpty()) {
            // An empty picture without an error is reported as CaptureFailed; an error from the
            // session is passed on as it is.
            reportFailure(error.value_or(CameraError{CameraError::CaptureFailed, "The camera gave no picture"}));
            return;
        }
        stillCaptured(jpeg, fromFrontCamera);
    });
}

void QSCameraUtil::answerPendingCaptures(const QString& reason) {
    // The list is emptied before anything is reported, so a capture that starts meanwhile goes
    // into a fresh list.
    const std::vector<std::shared_ptr<bool>> pending = std::exchange(pendingCaptures_, {});
    for (const std::shared_ptr<bool>& answered : pending) {
        *answered = true;
        reportFailure(CameraError{CameraError::CaptureFailed, reason});
    }
}

void QSCameraUtil::stillCaptured(const QByteArray& jpeg, bool fromFrontCamera) {
    // Back-camera bytes are delivered unchanged; front-camera pictures are decoded, flipped and
    // encoded again.
    const QByteArray delivered = fromFrontCamera ? mirroredJpeg(jpeg) : jpeg;
    if (delivered.isEmpty()) {
        reportFailure(CameraError{CameraError::EncodeFailed, "The front camera's picture could not be mirrored"});
        return;
    }
    // The pointer is read once, so the null check and the call use the same value even if the
    // delegate changes in between.
    if (QSCameraUtilDelegate* receiver = delegate_) receiver->cameraUtilStillImageCaptured(this, delivered);
}

void QSCameraUtil::reportFailure(const CameraError& error) {
    MX_TRACE("Capture failed: %s", qPrintable(error.message));
    if (QSCameraUtilDelegate* receiver = delegate_) receiver->cameraUtil(this, error);
}

// --- Settings ------------------------------------------------------------------------------

void QSCameraUtil::setFocusMode(int mode) {
    post([this, mode] { applyMode(CameraSetting::Focus, mode); });
}

void QSCameraUtil::setFocusMode(int mode, QPointF pointOfInterest) {
    post([this, mode, pointOfInterest] { applyModeAtPoint(CameraSetting::Focus, mode, pointOfInterest); });
}

void QSCameraUtil::setExposureMode(int mode) {
    post([this, mode] { applyMode(CameraSetting::Exposure, mode); });
}

void QSCameraUtil::setExposureMode(int mode, QPointF pointOfInterest) {
    post([this, mode, pointOfInterest] { applyModeAtPoint(CameraSetting::Exposure, mode, pointOfInterest); });
}

void QSCameraUtil::setWhiteBalance(int mode) {
    post([this, mode] { applyMode(CameraSetting::WhiteBalance, mode); });
}

void QSCameraUtil::setFlashMode(int mode) {
    post([this, mode] { applyMode(CameraSetting::Flash, mode); });
}

void QSCameraUtil::setTorchMode(int mode) {
    post([this, mode] { applyMode(CameraSetting::Torch, mode); });
}

// Leaves the camera as it is when the mode is unsupported or the lock is refused. Past the lock
// there is no early return, so it is matched by the unlock.
void QSCameraUtil::applyMode(CameraSetting setting, int mode) {
    if (!hasSession_) return;
    const ModeTexts texts = textsFor(setting);
    if (!session_->isModeSupported(setting, mode)) {
        platform::Trace::message(__func__, __LINE__, texts.cannot, mode);
        return;
    }
    if (!session_->lockForConfiguration()) return;
    session_->setMode(setting, mode);
    session_->unlockForConfiguration();
    platform::Trace::message(__func__, __LINE__, "%s", texts.changed);
}

// Serves focus and exposure. The mode is still applied when the point lies outside the picture or
// the camera takes no point for this setting; only the point is then left out.
void QSCameraUtil::applyModeAtPoint(CameraSetting setting, int mode, QPointF pointOfInterest) {
    if (!hasSession_) return;
    const bool focus = setting == CameraSetting::Focus;
    if (!session_->isModeSupported(setting, mode)) {
        platform::Trace::message(__func__, __LINE__, textsFor(setting).cannot, mode);
        return;
    }
    if (!session_->lockForConfiguration()) return;
    if (!isInsideCamera(pointOfInterest)) {
        // Touches beyond the preview give points past the sensor's edge; the camera gets none.
        MX_TRACE("POI outside the camera: (%f, %f)", pointOfInterest.x(), pointOfInterest.y());
    } else if (session_->isPointOfInterestSupported(setting)) {
        session_->setPointOfInterest(setting, pointOfInterest);
        MX_TRACE(focus ? "Set Focus POI : (%f, %f)" : "Set Exposure POI : (%f, %f)", pointOfInterest.x(),
                 pointOfInterest.y());
        QSCameraUtilDelegate* receiver = delegate_;
        // Called on the camera thread while the configuration is locked, and only for a focus
        // point that was really passed to the camera.
        if (focus && receiver) receiver->setFocusView(pointOfInterest);
    }
    session_->setMode(setting, mode);
    session_->unlockForConfiguration();
    if (focus) {
        MX_TRACE("Changed focus mode: %d", mode);
    } else {
        MX_TRACE("%s", textsFor(setting).changed);
    }
}

// --- Orientation ---------------------------------------------------------------------------

int QSCameraUtil::imageOrientation(int deviceOrientation, bool frontCamera, bool mirror) {
    // Columns: back, front, back mirrored, front mirrored.
    static const int kTable[4][4] = {
        {3, 6, 6, 3},  // portrait
        {2, 7, 7, 2},  // portrait upside down
        {0, 5, 4, 1},  // landscape left
        {1, 4, 5, 0},  // landscape right
    };
    // Orientations outside 1 to 4 have no row and give 0; the check also keeps the index inside
    // the table.
    if (deviceOrientation < 1 || deviceOrientation > 4) return 0;
    // Mirroring adds two and the front camera one: orientation 3 with a mirrored front camera is
    // row 2, column 3, which gives 1.
    const int column = (mirror ? 2 : 0) + (frontCamera ? 1 : 0);
    return kTable[deviceOrientation - 1][column];
}

// Uses the portrait row whatever way the device is held: unmirrored, that gives 3 for the back
// camera and 6 for the front.
int QSCameraUtil::currentImageOrientationUsingFrontCamera(bool frontCamera, bool mirror) {
    constexpr int kPortrait = 1;
    return imageOrientation(kPortrait, frontCamera, mirror);
}

int QSCameraUtil::currentImageOrientation() const {
    return currentImageOrientationUsingFrontCamera(usingFrontCamera_, false);
}
