#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/WorkerPool.h"

// The shared queue for image work off the main thread. Jobs run concurrently on a worker
// pool; each completion runs on the main queue, in the order the jobs finished, with a flag
// saying whether it finished the last pending job; waitQueue blocks run on the main queue once
// no job is pending, after the completion that emptied the queue has returned.
class MXThreadQueue {
public:
    using Work = std::function<void()>;
    using Completion = std::function<void(bool isLast)>;

    static MXThreadQueue& sharedInstance();

    MXThreadQueue();
    ~MXThreadQueue();

    void putQueue(Work work, Completion completion);
    void waitQueue(std::function<void()> block);
    bool isEmptyQueue() const;
    // Starts a thread of its own for the call; kept for callers that want one.
    void putSelector(std::function<void()> call);

    // Blocks the calling (non-main) thread until every started job has returned; for teardown.
    void waitForWorkersForTesting();

private:
    void runJob(const Work& work, Completion completion);
    void runFinishedCompletions();
    void finishJob(const Completion& completion);
    void releaseWaitersIfIdle();

    mutable std::mutex mutex_;
    int pendingJobs_ = 0;
    // Completions on the stack (more than one only under nested event loops).
    int runningCompletions_ = 0;
    std::atomic<bool> idle_{true};
    std::vector<std::function<void()>> waiters_;
    // Completions of finished jobs, in finishing order, waiting for the main queue.
    std::deque<Completion> finished_;
    bool finishedPosted_ = false;
    platform::WorkerPool pool_;
};
