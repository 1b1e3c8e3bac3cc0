/*
 * Runs posted closures one at a time on a single thread. One mutex guards the queue and both
 * flags; one condition variable wakes the thread for work, the other releases callers waiting for
 * it to go idle.
 */
#include "editor/QSMaskCanvasWorker.h"

QSMaskCanvasWorker::QSMaskCanvasWorker() : thread_([this] { run(); }) {}

QSMaskCanvasWorker::~QSMaskCanvasWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void QSMaskCanvasWorker::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void QSMaskCanvasWorker::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

bool QSMaskCanvasWorker::isIdle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty() && !busy_;
}

void QSMaskCanvasWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and everything queued has run
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        // The task runs unlocked, so posting stays possible meanwhile; busy_ keeps the worker from
        // looking idle while the queue is empty.
        lock.unlock();
        task();
        // Destroys the closure's captures before idleness is reported, and outside the lock.
        task = nullptr;
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}
