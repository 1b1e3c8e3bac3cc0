#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A pool of worker threads that runs tasks concurrently, in the order they were handed over,
// starting threads as tasks wait (up to a limit) and keeping them for later tasks.
class WorkerPool {
public:
    explicit WorkerPool(int maxThreads);
    ~WorkerPool();  // lets every queued task finish

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void run(std::function<void()> task);
    // Blocks until no task is queued or running (not from one of the pool's own tasks).
    void waitForDone();
    int maxThreads() const { return maxThreads_; }

private:
    void workLoop();
    void addTaker();

    const int maxThreads_;
    std::mutex mutex_;
    std::condition_variable taskReady_;
    std::condition_variable allDone_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    int idleThreads_ = 0;       // asleep, waiting for a wake-up
    int searchingThreads_ = 0;  // awake and about to take a task
    int wakeUps_ = 0;           // wake-ups sent and not yet taken by a sleeper
    int runningTasks_ = 0;
    bool stopping_ = false;
};

}  // namespace platform
