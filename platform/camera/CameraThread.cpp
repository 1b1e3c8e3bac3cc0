#include "platform/camera/CameraThread.h"

#include <future>
#include <memory>

namespace platform {

CameraThread::CameraThread() : context_(std::make_unique<QObject>()) {
    thread_.setObjectName("camera");
    context_->moveToThread(&thread_);
    thread_.start();
}

CameraThread::~CameraThread() {
    waitUntilIdle();
    // The context must go on its own thread; once it has, nothing more can be posted.
    QObject* context = context_.release();
    QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void CameraThread::post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}

void CameraThread::waitUntilIdle() {
    if (isCurrent()) return;
    // Shared, so that the camera thread never touches a promise this call has already dropped.
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> done = reached->get_future();
    post([reached] { reached->set_value(); });
    done.wait();
}

bool CameraThread::isCurrent() const { return QThread::currentThread() == &thread_; }

}  // namespace platform
