#include "platform/WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace platform {

WorkerPool::WorkerPool(int maxThreads) : maxThreads_(std::max(1, maxThreads)) {}

WorkerPool::~WorkerPool() {
    {
        // From here on no thread is added, so the list below stays as it is.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    taskReady_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::run(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (searchingThreads_ + wakeUps_ == 0) addTaker();
}

// Wakes a sleeper, or starts a thread while the limit allows, to take the waiting tasks.
void WorkerPool::addTaker() {
    if (idleThreads_ > wakeUps_) {
        ++wakeUps_;
        taskReady_.notify_one();
    } else if (!stopping_ && static_cast<int>(threads_.size()) < maxThreads_) {
        ++searchingThreads_;
        try {
            threads_.emplace_back([this]() { workLoop(); });
        } catch (const std::system_error&) {
            --searchingThreads_;  // out of threads: the ones there are take the tasks later
        }
    }
}

void WorkerPool::waitForDone() {
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [this]() { return tasks_.empty() && runningTasks_ == 0; });
}

void WorkerPool::workLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (tasks_.empty()) {
            --searchingThreads_;
            if (stopping_) return;
            ++idleThreads_;
            taskReady_.wait(lock, [this]() { return stopping_ || wakeUps_ > 0; });
            --idleThreads_;
            if (wakeUps_ > 0) --wakeUps_;
            ++searchingThreads_;
            continue;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        --searchingThreads_;
        // Hand on before running: this task may block, and the ones behind it must not wait
        // for it. A burst of small tasks keeps one or two threads awake, not one per task.
        if (!tasks_.empty() && searchingThreads_ + wakeUps_ == 0) addTaker();
        ++runningTasks_;
        lock.unlock();
        try {
            task();
        } catch (...) {
            // Callers catch what they care about; a stray exception must not end the worker.
        }
        task = nullptr;  // whatever the task holds goes before it counts as done
        lock.lock();
        --runningTasks_;
        ++searchingThreads_;
        if (tasks_.empty() && runningTasks_ == 0) allDone_.notify_all();
    }
}

}  // namespace platform
