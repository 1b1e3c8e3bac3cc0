#pragma once

#include <QByteArray>
#include <QPointF>

#include "platform/Image.h"
#include "platform/camera/CameraError.h"

class QSCameraUtil;

// What the camera wrapper reports to its owner. Every call arrives on the camera thread,
// never the main thread: receivers move their work to the main queue themselves.
class QSCameraUtilDelegate {
public:
    virtual ~QSCameraUtilDelegate() = default;

    // A focus point of interest was just applied (camera coordinates, (0.5, 0.5) the centre).
    virtual void setFocusView(QPointF /*point*/) {}
    // A still capture delivered no picture.
    virtual void cameraUtil(QSCameraUtil* /*util*/, const platform::CameraError& /*error*/) {}
    // Declared for receivers that want a picture; the wrapper sends JPEG bytes only.
    virtual void cameraUtilStillImageCaptured(QSCameraUtil* /*util*/, const platform::Image& /*image*/) {}
    // A still capture succeeded: the picture as JPEG bytes, upright in portrait.
    virtual void cameraUtilStillImageCaptured(QSCameraUtil* /*util*/, const QByteArray& /*jpeg*/) {}
};
