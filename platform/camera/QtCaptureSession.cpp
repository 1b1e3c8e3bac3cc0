/*
 * Drives a real camera through Qt Multimedia. The constructor wires a still output and a video
 * sink to one capture session, and setInput() attaches the camera to it. Stills are asynchronous:
 * captureStill() files the completion under Qt's capture id, and the arrival, the failure or
 * stopRunning() takes it out again before calling it, so that it is answered once. Stills and live
 * frames pass through the same portrait crop. The fields have no lock, so calls must stay on one
 * thread.
 */
#include "platform/camera/QtCaptureSession.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <utility>

#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/camera/CameraPreview.h"
#include "platform/camera/FrameSequenceSession.h"
#include "platform/camera/PortraitCrop.h"

namespace platform {
namespace {

CameraPosition positionOf(QCameraDevice::Position position) {
    switch (position) {
        case QCameraDevice::BackFace: return CameraPosition::Back;
        case QCameraDevice::FrontFace: return CameraPosition::Front;
        default: return CameraPosition::Unspecified;
    }
}

// Searches the current system list, so a camera unplugged since it was listed gives nullopt.
std::optional<QCameraDevice> findDevice(const QString& id) {
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == id) return device;
    }
    return std::nullopt;
}

// Once and Continuous both become Qt's automatic mode, so the camera behaves the same for either.
// A number outside the three gives nullopt, which isModeSupported() reports as unsupported; the
// mappings below follow the same rule.
std::optional<QCamera::FocusMode> focusModeFor(int mode) {
    if (mode == CameraMode::Locked) return QCamera::FocusModeManual;
    if (mode == CameraMode::Once || mode == CameraMode::Continuous) return QCamera::FocusModeAuto;
    return std::nullopt;
}

std::optional<QCamera::ExposureMode> exposureModeFor(int mode) {
    if (mode == CameraMode::Locked) return QCamera::ExposureManual;
    if (mode == CameraMode::Once || mode == CameraMode::Continuous) return QCamera::ExposureAuto;
    return std::nullopt;
}

std::optional<QCamera::WhiteBalanceMode> whiteBalanceModeFor(int mode) {
    if (mode == CameraMode::Locked) return QCamera::WhiteBalanceManual;
    if (mode == CameraMode::Once || mode == CameraMode::Continuous) return QCamera::WhiteBalanceAuto;
    return std::nullopt;
}

std::optional<QCamera::FlashMode> flashModeFor(int mode) {
    switch (mode) {
        case CameraMode::Off: return QCamera::FlashOff;
        case CameraMode::On: return QCamera::FlashOn;
        case CameraMode::Auto: return QCamera::FlashAuto;
        default: return std::nullopt;
    }
}

std::optional<QCamera::TorchMode> torchModeFor(int mode) {
    switch (mode) {
        case CameraMode::Off: return QCamera::TorchOff;
        case CameraMode::On: return QCamera::TorchOn;
        case CameraMode::Auto: return QCamera::TorchAuto;
        default: return std::nullopt;
    }
}

}  // namespace

QtCaptureSession::QtCaptureSession()
    : session_(std::make_unique<QMediaCaptureSession>()),
      imageCapture_(std::make_unique<QImageCapture>()),
      videoSink_(std::make_unique<QVideoSink>()) {
    // Qt's capture session does not take ownership of the outputs set on it, so this object keeps
    // them and they must live as long as they are attached.
    imageCapture_->setFileFormat(QImageCapture::JPEG);
    imageCapture_->setQuality(QImageCapture::VeryHighQuality);
    session_->setImageCapture(imageCapture_.get());
    session_->setVideoSink(videoSink_.get());
    connectCapture();
}

QtCaptureSession::~QtCaptureSession() {
    if (camera_) camera_->stop();
    // Detaching leaves the session without a pointer to the camera while the members are
    // destroyed.
    session_->setCamera(nullptr);
}

std::vector<CameraDeviceInfo> QtCaptureSession::systemDevices() {
    std::vector<CameraDeviceInfo> devices;
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) devices.push_back(describe(device));
    return devices;
}

CameraDeviceInfo QtCaptureSession::describe(const QCameraDevice& device) {
    return CameraDeviceInfo{QString::fromUtf8(device.id()), device.description(), positionOf(device.position())};
}

std::optional<CameraDeviceInfo> QtCaptureSession::defaultDevice() {
    // The system's preferred camera need not be the first one in devices(), which the base class
    // would pick.
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return std::nullopt;
    return describe(device);
}

void QtCaptureSession::connectCapture() {
    // The emitting object is also the context of each connection. Qt therefore runs the lambda on
    // the thread that object lives in, even when the signal is raised on another, and drops the
    // connection when the object is destroyed.
    QObject::connect(imageCapture_.get(), &QImageCapture::imageCaptured, imageCapture_.get(),
                     [this](int id, const QImage& picture) { stillArrived(id, picture); });
    QObject::connect(imageCapture_.get(), &QImageCapture::errorOccurred, imageCapture_.get(),
                     [this](int id, QImageCapture::Error, const QString& message) { stillFailed(id, message); });
    QObject::connect(videoSink_.get(), &QVideoSink::videoFrameChanged, videoSink_.get(),
                     [this](const QVideoFrame& frame) { liveFrameArrived(frame); });
}

bool QtCaptureSession::setInput(const CameraDeviceInfo& device, QString* error) {
    const std::optional<QCameraDevice> found = findDevice(device.id);
    if (!found) {
        if (error) *error = QString("No camera \"%1\"").arg(device.description);
        return false;
    }
    // The new camera is built and checked before the current one is touched, which is what keeps
    // the previous input in place on failure.
    auto camera = std::make_unique<QCamera>(*found);
    if (camera->error() != QCamera::NoError || !camera->isAvailable()) {
        if (error) *error = camera->errorString().isEmpty() ? QString("Camera not available") : camera->errorString();
        return false;
    }
    if (camera_) camera_->stop();
    // The session is switched to the new camera before the assignment below destroys the old one;
    // the other order would leave it pointing at a deleted camera.
    session_->setCamera(camera.get());
    camera_ = std::move(camera);
    input_ = describe(*found);
    if (running_) camera_->start();
    return true;
}

// Reads the resolutions of the current camera, so it has to follow setInput(), which does not call
// it again when the input changes.
bool QtCaptureSession::setPhotoPreset() {
    if (!camera_) return false;
    // A default QSize is -1 by -1, whose product is 1, so any resolution of more than one pixel
    // replaces it. If the camera lists none, it stays empty and the result is false. Of 1920x1080
    // and 4032x3024 the second wins, with 12192768 pixels against 2073600.
    QSize largest;
    for (const QSize& size : camera_->cameraDevice().photoResolutions()) {
        if (size.width() * size.height() > largest.width() * largest.height()) largest = size;
    }
    if (largest.isEmpty()) return false;
    imageCapture_->setResolution(largest);
    return true;
}

void QtCaptureSession::startRunning() {
    // Remembered even without a camera, so that a later setInput() starts the one it attaches.
    running_ = true;
    if (camera_) camera_->start();
}

void QtCaptureSession::stopRunning() {
    running_ = false;
    if (camera_) camera_->stop();
    // A stopped camera may never deliver what it still owes: every capture gets its answer.
    std::map<int, StillCompletion> pending = std::exchange(pendingStills_, {});
    // The member map was emptied before this loop, so a completion that captures again adds to a
    // fresh map and not to the one being walked. A late signal for one of these ids finds no entry
    // and is ignored.
    for (auto& [id, completion] : pending) completion({}, CameraError{CameraError::CaptureFailed, "The camera stopped"});
}

bool QtCaptureSession::hasVideoConnection() const { return camera_ && imageCapture_->isAvailable(); }

bool QtCaptureSession::isReadyForCapture() const { return running_ && imageCapture_->isReadyForCapture(); }

void QtCaptureSession::captureStill(StillCompletion completion) {
    const int id = imageCapture_->capture();
    // A negative id means that Qt did not take the request, so nothing is filed and the completion
    // gets the error before this call returns.
    if (id < 0) {
        completion({}, CameraError{CameraError::CaptureFailed, imageCapture_->errorString()});
        return;
    }
    pendingStills_[id] = std::move(completion);
}

void QtCaptureSession::stillArrived(int id, const QImage& picture) {
    // Extracting the entry first means that a completion may change the map freely, and that a
    // picture whose capture was already answered is dropped.
    auto pending = pendingStills_.extract(id);
    if (pending.empty()) return;
    const QByteArray jpeg = JpegCodec::encode(PortraitCrop::apply(picture), 1.0f);
    if (jpeg.isEmpty()) {
        pending.mapped()({}, CameraError{CameraError::EncodeFailed, "The picture could not be encoded"});
        return;
    }
    pending.mapped()(jpeg, std::nullopt);
}

void QtCaptureSession::stillFailed(int id, const QString& message) {
    // An error without a capture id belongs to the oldest capture still waiting.
    auto found = id >= 0 ? pendingStills_.find(id) : pendingStills_.begin();
    // Covers both an id that is no longer waiting and an empty map, where begin() equals end().
    // The map is ordered by id, so begin() is the lowest one.
    if (found == pendingStills_.end()) return;
    StillCompletion completion = std::move(found->second);
    pendingStills_.erase(found);
    completion({}, CameraError{CameraError::CaptureFailed, message});
}

void QtCaptureSession::liveFrameArrived(const QVideoFrame& frame) {
    // Frames queue up on this thread faster than they can be converted: show at most 20 a second.
    constexpr qint64 kFrameIntervalMs = 50;
    if (!preview() || !running_) return;
    // The timer is invalid until the first frame, which therefore passes. With frames 33 ms apart,
    // the one at 33 ms is dropped and the one at 66 ms is shown, which makes about 15 a second.
    if (sinceLastPreview_.isValid() && sinceLastPreview_.elapsed() < kFrameIntervalMs) return;
    // Restarted before the conversion, so the interval runs from start to start and does not grow
    // by the time the conversion takes.
    sinceLastPreview_.start();
    const QImage picture = FrameSequenceSession::fitToPreview(PortraitCrop::apply(frame.toImage()));
    if (!picture.isNull()) preview()->present(picture);
}

// A mode has to pass two tests: it must have a Qt counterpart for this setting, and the current
// camera must support that counterpart.
bool QtCaptureSession::isModeSupported(CameraSetting setting, int mode) const {
    if (!camera_) return false;
    switch (setting) {
        case CameraSetting::Focus: {
            const auto qtMode = focusModeFor(mode);
            return qtMode && camera_->isFocusModeSupported(*qtMode);
        }
        case CameraSetting::Exposure: {
            const auto qtMode = exposureModeFor(mode);
            return qtMode && camera_->isExposureModeSupported(*qtMode);
        }
        case CameraSetting::WhiteBalance: {
            const auto qtMode = whiteBalanceModeFor(mode);
            return qtMode && camera_->isWhiteBalanceModeSupported(*qtMode);
        }
        case CameraSetting::Flash: {
            const auto qtMode = flashModeFor(mode);
            return qtMode && camera_->isFlashModeSupported(*qtMode);
        }
        case CameraSetting::Torch: {
            const auto qtMode = torchModeFor(mode);
            return qtMode && camera_->isTorchModeSupported(*qtMode);
        }
    }
    return false;
}

void QtCaptureSession::setMode(CameraSetting setting, int mode) {
    // Also guards the dereferences below: a supported mode implies that a camera is attached and
    // that the mapping holds a value.
    if (!isModeSupported(setting, mode)) return;
    switch (setting) {
        case CameraSetting::Focus: camera_->setFocusMode(*focusModeFor(mode)); break;
        case CameraSetting::Exposure: camera_->setExposureMode(*exposureModeFor(mode)); break;
        case CameraSetting::WhiteBalance: camera_->setWhiteBalanceMode(*whiteBalanceModeFor(mode)); break;
        case CameraSetting::Flash: camera_->setFlashMode(*flashModeFor(mode)); break;
        case CameraSetting::Torch: camera_->setTorchMode(*torchModeFor(mode)); break;
    }
}

bool QtCaptureSession::isPointOfInterestSupported(CameraSetting setting) const {
    // Qt takes a custom point for focus only.
    return camera_ && setting == CameraSetting::Focus &&
           camera_->supportedFeatures().testFlag(QCamera::Feature::CustomFocusPoint);
}

void QtCaptureSession::setPointOfInterest(CameraSetting setting, QPointF point) {
    // Qt is not given an exposure point, so it is only remembered here for pointOfInterest() to
    // return.
    if (setting == CameraSetting::Exposure) exposurePoint_ = point;
    if (!isPointOfInterestSupported(setting)) return;
    // The point refers to the cropped portrait view, while Qt expects one in the whole camera
    // frame, so the crop's offset and scale are applied first.
    camera_->setCustomFocusPoint(PortraitCrop::framePointForInterest(point, frameSize()));
}

QPointF QtCaptureSession::pointOfInterest(CameraSetting setting) const {
    if (setting != CameraSetting::Focus || !camera_) return exposurePoint_;
    return camera_->focusPoint();
}

QSize QtCaptureSession::frameSize() const {
    // An empty size makes framePointForInterest() turn the point without applying a crop.
    return camera_ ? camera_->cameraFormat().resolution() : QSize();
}

}  // namespace platform
