/*
 * Stores each camera report under one mutex and notes the calling thread beside it, so a test can
 * read the results while another thread is still reporting. The getters return copies made under
 * the lock.
 */
#include "tests/capture/RecordingCameraDelegate.h"

#include <algorithm>

void RecordingCameraDelegate::setFocusView(QPointF point) {
    std::lock_guard lock(mutex_);
    focusPoints_.push_back(point);
    noteThread();
}

void RecordingCameraDelegate::cameraUtil(QSCameraUtil*, const platform::CameraError& error) {
    std::lock_guard lock(mutex_);
    failures_.push_back(error);
    noteThread();
}

void RecordingCameraDelegate::cameraUtilStillImageCaptured(QSCameraUtil*, const QByteArray& jpeg) {
    std::lock_guard lock(mutex_);
    pictures_.push_back(jpeg);
    noteThread();
}

std::vector<QByteArray> RecordingCameraDelegate::pictures() const {
    std::lock_guard lock(mutex_);
    return pictures_;
}

std::vector<platform::CameraError> RecordingCameraDelegate::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

std::vector<QPointF> RecordingCameraDelegate::focusPoints() const {
    std::lock_guard lock(mutex_);
    return focusPoints_;
}

bool RecordingCameraDelegate::reportedOn(QThread* thread) const {
    std::lock_guard lock(mutex_);
    return std::find(threads_.begin(), threads_.end(), thread) != threads_.end();
}

// Callers must already hold mutex_. This method takes no lock of its own, and locking here would
// hang the reporting methods, since a std::mutex can't be locked twice by one thread.
void RecordingCameraDelegate::noteThread() { threads_.push_back(QThread::currentThread()); }
