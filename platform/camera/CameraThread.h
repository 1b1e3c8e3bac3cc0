#pragma once

#include <QThread>
#include <functional>
#include <memory>

namespace platform {

// The camera's own thread: tasks run there one at a time, in the order they were posted,
// whichever threads posted them. Objects of the capture framework live and are used only here.
class CameraThread {
public:
    CameraThread();
    // Runs what is still queued, then ends the thread.
    ~CameraThread();

    CameraThread(const CameraThread&) = delete;
    CameraThread& operator=(const CameraThread&) = delete;

    void post(std::function<void()> task);
    // Blocks until every task posted before this call has run. Does nothing on the camera
    // thread itself (it would wait for itself).
    void waitUntilIdle();
    bool isCurrent() const;

private:
    QThread thread_;
    std::unique_ptr<QObject> context_;
};

}  // namespace platform
