#pragma once

#include <QByteArray>
#include <QPointF>
#include <QThread>
#include <mutex>
#include <vector>

#include "capture/QSCameraUtilDelegate.h"

// Keeps every report of a camera wrapper, with the thread it came from.
class RecordingCameraDelegate : public QSCameraUtilDelegate {
public:
    using QSCameraUtilDelegate::cameraUtilStillImageCaptured;

    void setFocusView(QPointF point) override;
    void cameraUtil(QSCameraUtil* util, const platform::CameraError& error) override;
    void cameraUtilStillImageCaptured(QSCameraUtil* util, const QByteArray& jpeg) override;

    std::vector<QByteArray> pictures() const;
    std::vector<platform::CameraError> failures() const;
    std::vector<QPointF> focusPoints() const;
    // Whether any report arrived on the given thread.
    bool reportedOn(QThread* thread) const;

private:
    void noteThread();

    mutable std::mutex mutex_;
    std::vector<QByteArray> pictures_;
    std::vector<platform::CameraError> failures_;
    std::vector<QPointF> focusPoints_;
    std::vector<QThread*> threads_;
};
