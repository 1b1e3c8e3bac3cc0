/*
 * Queues tasks on the application object, whose thread defines the main thread; without that
 * object a task is dropped and no thread counts as main.
 */
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

void MainQueue::post(std::function<void()> task) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;  // no event loop: the process is ending
    QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}

bool MainQueue::isMainThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace platform
