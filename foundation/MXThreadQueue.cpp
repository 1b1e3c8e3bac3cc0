#include "foundation/MXThreadQueue.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <thread>

#include "platform/MainQueue.h"
#include "platform/Trace.h"

namespace {

// Jobs may wait on each other's files; a generous pool keeps one slow job from stalling others.
int workerLimit() { return std::max(8, QThread::idealThreadCount() * 2); }

// Completions run per main-queue step before the rest go back in line, so that a burst of
// finished jobs does not hold up drawing and input for long.
constexpr int kCompletionsPerStep = 256;

}  // namespace

MXThreadQueue& MXThreadQueue::sharedInstance() {
    static MXThreadQueue instance;
    return instance;
}

MXThreadQueue::MXThreadQueue() : pool_(workerLimit()) {}

MXThreadQueue::~MXThreadQueue() { pool_.waitForDone(); }

void MXThreadQueue::putQueue(Work work, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        idle_ = false;
        ++pendingJobs_;
    }
    pool_.run([this, work = std::move(work), completion = std::move(completion)]() mutable {
        runJob(work, std::move(completion));
    });
}

void MXThreadQueue::runJob(const Work& work, Completion completion) {
    // A job that throws still completes, or the queue would never become idle again.
    try {
        if (work) work();
    } catch (const std::exception& error) {
        MX_TRACE("job failed: %s", error.what());
    } catch (...) {
        MX_TRACE("job failed");
    }
    bool post = false;
    {
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(completion));
        post = !finishedPosted_;
        finishedPosted_ = true;
    }
    if (post) platform::MainQueue::post([this]() { runFinishedCompletions(); });
}

// One main-queue step runs the waiting completions one by one, in finishing order; while it
// runs, no second step is posted, so a completion that spins an event loop cannot reorder them.
void MXThreadQueue::runFinishedCompletions() {
    for (int done = 0;; ++done) {
        Completion completion;
        {
            std::lock_guard lock(mutex_);
            if (finished_.empty()) {
                finishedPosted_ = false;
                return;
            }
            if (done == kCompletionsPerStep) break;
            completion = std::move(finished_.front());
            finished_.pop_front();
        }
        finishJob(completion);
    }
    platform::MainQueue::post([this]() { runFinishedCompletions(); });
}

void MXThreadQueue::finishJob(const Completion& completion) {
    bool isLast = false;
    {
        std::lock_guard lock(mutex_);
        --pendingJobs_;
        isLast = pendingJobs_ == 0;
        if (isLast) idle_ = true;
        ++runningCompletions_;
    }
    if (completion) completion(isLast);
    releaseWaitersIfIdle();
}

// Waiters are posted only once the completion has returned, so that they follow it even when
// it runs a nested event loop; a job it submitted keeps them waiting.
void MXThreadQueue::releaseWaitersIfIdle() {
    std::vector<std::function<void()>> readyWaiters;
    {
        std::lock_guard lock(mutex_);
        --runningCompletions_;
        if (pendingJobs_ == 0 && runningCompletions_ == 0) readyWaiters.swap(waiters_);
    }
    for (auto& waiter : readyWaiters) platform::MainQueue::post(std::move(waiter));
}

void MXThreadQueue::waitQueue(std::function<void()> block) {
    auto step = [this, block = std::move(block)]() {
        if (block) block();
        MX_TRACE("finished [%d]", idle_.load() ? 1 : 0);
    };
    std::lock_guard lock(mutex_);
    if (pendingJobs_ == 0 && runningCompletions_ == 0) platform::MainQueue::post(std::move(step));
    else waiters_.push_back(std::move(step));
}

bool MXThreadQueue::isEmptyQueue() const {
    std::lock_guard lock(mutex_);
    return pendingJobs_ == 0;
}

void MXThreadQueue::putSelector(std::function<void()> call) { std::thread(std::move(call)).detach(); }

void MXThreadQueue::waitForWorkersForTesting() { pool_.waitForDone(); }
