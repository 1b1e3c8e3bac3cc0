/*
 * Holds the newest frame and a count under one mutex, replacing frames whether or not they were
 * read.
 */
#include "platform/camera/CameraPreview.h"

namespace platform {

CameraPreview::CameraPreview(QObject* parent) : QObject(parent) {}

QImage CameraPreview::currentFrame() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

quint64 CameraPreview::frameCount() const {
    std::lock_guard lock(mutex_);
    return frameCount_;
}

void CameraPreview::present(const QImage& frame) {
    {
        std::lock_guard lock(mutex_);
        frame_ = frame;
        ++frameCount_;
    }
    // Emitted after unlocking, since a directly connected receiver that calls currentFrame would
    // deadlock.
    emit frameChanged();
}

}  // namespace platform
