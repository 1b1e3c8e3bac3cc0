/*
 * Exercises MXThreadQueue, whose jobs run on worker threads while their completions and waiters
 * run later on the main thread. Since the test body is itself the main thread, nothing is
 * delivered until it pumps the main queue; between pumps a test can inspect a state that cannot
 * change under it on that thread. Jobs held back by promises or latches fix the finishing order
 * without sleeping. The final test checks the counts under load from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/MXThreadQueue.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "tests/support/MainQueuePump.h"

namespace {

using testing_support::pumpUntil;

// A queue of its own per test, and a record of what ran on the main thread, in order.
class JobQueueTest : public ::testing::Test {
protected:
    ~JobQueueTest() override {
        // The order matters: once the workers are done, their completions have been handed over,
        // and draining runs them while the queue and events_ still exist. The trace sink goes
        // last, so it still sees what they log.
        queue_.waitForWorkersForTesting();
        testing_support::drainMainQueue();
        platform::Trace::setSink({});
    }

    // events_ has no lock, so it relies on every caller being on the main thread; the check
    // reports a callback that arrives on another one.
    void record(const std::string& event) {
        EXPECT_TRUE(platform::MainQueue::isMainThread()) << event;
        events_.push_back(event);
    }
    // A job that runs until the returned promise is kept.
    std::shared_ptr<std::promise<void>> putHeldJob(const std::string& name) {
        auto release = std::make_shared<std::promise<void>>();
        // A shared_future can be copied into the job's lambda, which a plain future cannot. The
        // caller must keep the returned pointer until it wants the job to end, because destroying
        // the promise also ends the wait.
        std::shared_future<void> released = release->get_future().share();
        queue_.putQueue([released]() { released.wait(); },
                        [this, name](bool isLast) { record(name + (isLast ? " last" : " not last")); });
        return release;
    }
    size_t eventCount() const { return events_.size(); }

    MXThreadQueue queue_;
    std::vector<std::string> events_;
};

TEST_F(JobQueueTest, SharedInstanceIsOneObject) {
    EXPECT_EQ(&MXThreadQueue::sharedInstance(), &MXThreadQueue::sharedInstance());
}

TEST_F(JobQueueTest, WorkRunsOffTheMainThreadAndTheCompletionOnIt) {
    // Starts as true, so the test also fails if the work did not run at all. It is atomic because
    // a worker writes it and the main thread reads it.
    std::atomic<bool> workOnMain{true};
    bool completed = false;
    queue_.putQueue([&]() { workOnMain = platform::MainQueue::isMainThread(); },
                    [&](bool isLast) {
                        EXPECT_TRUE(platform::MainQueue::isMainThread());
                        EXPECT_TRUE(isLast);
                        completed = true;
                    });
    EXPECT_FALSE(completed) << "a completion never runs inside putQueue";
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    EXPECT_FALSE(workOnMain);
}

TEST_F(JobQueueTest, CompletionsRunInFinishingOrderAndTheLastOneIsFlagged) {
    auto releaseFirst = putHeldJob("first");
    auto releaseSecond = putHeldJob("second");
    // The job submitted second finishes first: its completion comes first and is not the last.
    releaseSecond->set_value();
    // Waiting for this completion before releasing the other job fixes the order; releasing both
    // at once would leave it to the scheduler.
    ASSERT_TRUE(pumpUntil([&] { return eventCount() == 1; }));
    releaseFirst->set_value();
    ASSERT_TRUE(pumpUntil([&] { return eventCount() == 2; }));
    EXPECT_EQ(events_, (std::vector<std::string>{"second not last", "first last"}));
}

TEST_F(JobQueueTest, JobsRunAtTheSameTime) {
    // Each job waits for the other: only concurrent jobs both get through.
    std::latch bothRunning(2);
    int completions = 0;
    for (int i = 0; i < 2; ++i) {
        queue_.putQueue([&]() { bothRunning.arrive_and_wait(); }, [&](bool) { ++completions; });
    }
    EXPECT_TRUE(pumpUntil([&] { return completions == 2; }));
}

TEST_F(JobQueueTest, EmptyFromSubmissionUntilTheLastCompletionBegins) {
    EXPECT_TRUE(queue_.isEmptyQueue());
    auto releaseFirst = std::make_shared<std::promise<void>>();
    std::shared_future<void> first = releaseFirst->get_future().share();
    std::vector<bool> emptyInCompletion;
    for (int i = 0; i < 2; ++i) {
        // Job 0 is held and job 1 ends at once. Job 1's completion therefore sees a pending job,
        // and job 0's completion, the last, already finds the queue empty: {false, true}.
        queue_.putQueue([first, i]() { if (i == 0) first.wait(); },
                        [&](bool) { emptyInCompletion.push_back(queue_.isEmptyQueue()); });
        EXPECT_FALSE(queue_.isEmptyQueue());
    }
    ASSERT_TRUE(pumpUntil([&] { return emptyInCompletion.size() == 1; }));
    EXPECT_FALSE(queue_.isEmptyQueue());
    releaseFirst->set_value();
    ASSERT_TRUE(pumpUntil([&] { return emptyInCompletion.size() == 2; }));
    EXPECT_EQ(emptyInCompletion, (std::vector<bool>{false, true}));
    EXPECT_TRUE(queue_.isEmptyQueue());
}

TEST_F(JobQueueTest, WaitWhileIdleRunsLaterOnTheMainThread) {
    queue_.waitQueue([this]() { record("waiter"); });
    EXPECT_TRUE(events_.empty()) << "never run inside waitQueue";
    ASSERT_TRUE(pumpUntil([&] { return eventCount() == 1; }));
    EXPECT_EQ(events_, std::vector<std::string>{"waiter"});
}

TEST_F(JobQueueTest, WaitersRunOnceEachAfterTheCompletionThatEmptiedTheQueue) {
    auto releaseFirst = putHeldJob("first");
    auto releaseSecond = putHeldJob("second");
    queue_.waitQueue([this]() { record("waiter 1"); });
    queue_.waitQueue([this]() { record("waiter 2"); });
    releaseFirst->set_value();
    ASSERT_TRUE(pumpUntil([&] { return eventCount() == 1; }));
    // Gives a waiter that was released too early the chance to run and be seen before the list is
    // compared.
    testing_support::drainMainQueue();
    EXPECT_EQ(events_, std::vector<std::string>{"first not last"}) << "a waiter does not run while a job is pending";
    releaseSecond->set_value();
    ASSERT_TRUE(pumpUntil([&] { return eventCount() == 4; }));
    // A waiter that ran twice would add a fifth event here.
    testing_support::drainMainQueue();
    EXPECT_EQ(events_, (std::vector<std::string>{"first not last", "second last", "waiter 1", "waiter 2"}));
}

TEST_F(JobQueueTest, WaiterDoesNotRunInsideTheLastCompletion) {
    bool waiterRan = false;
    // Starts as true, so a completion that did not run cannot pass the check below.
    bool waiterRanDuringCompletion = true;
    queue_.putQueue([]() {}, [&](bool) {
        testing_support::drainMainQueue(5);  // a completion that spins the loop itself
        waiterRanDuringCompletion = waiterRan;
    });
    // The job's completion needs the main thread, which is busy here, so this waiter is registered
    // before that completion can run.
    queue_.waitQueue([&]() { waiterRan = true; });
    ASSERT_TRUE(pumpUntil([&] { return waiterRan; }));
    EXPECT_FALSE(waiterRanDuringCompletion);
}

TEST_F(JobQueueTest, ThrowingJobStillCompletesAndReleasesWaiters) {
    std::vector<std::string> traces;
    platform::Trace::setSink([&](const std::string& line) { traces.push_back(line); });
    queue_.putQueue([]() { throw std::runtime_error("decoder broke"); }, [this](bool isLast) {
        record(isLast ? "std last" : "std not last");
    });
    // Throws an int, which a handler for std::exception alone would not catch.
    queue_.putQueue([]() { throw 42; }, [this](bool isLast) { record(isLast ? "int last" : "int not last"); });
    queue_.waitQueue([this]() { record("waiter"); });
    ASSERT_TRUE(pumpUntil([&] { return eventCount() == 3; }));
    // The two jobs may finish in either order, so only the waiter's place at the end is fixed.
    EXPECT_EQ(events_.back(), "waiter");
    EXPECT_TRUE(queue_.isEmptyQueue());
    bool tracedReason = false;
    for (const std::string& line : traces) tracedReason |= line.find("decoder broke") != std::string::npos;
    EXPECT_TRUE(tracedReason);
}

TEST_F(JobQueueTest, JobsSubmittedFromACompletionAreCounted) {
    int completions = 0;
    bool lastFlag = false;
    queue_.putQueue([]() {}, [&](bool) {
        ++completions;
        // By the time this runs, the outer job no longer counts as pending, so the inner one is
        // the only job and its completion must be flagged as last.
        queue_.putQueue([]() {}, [&](bool isLast) {
            ++completions;
            lastFlag = isLast;
        });
    });
    ASSERT_TRUE(pumpUntil([&] { return completions == 2; }));
    EXPECT_TRUE(lastFlag);
    EXPECT_TRUE(queue_.isEmptyQueue());
}

// Thousands of jobs and waiters from several threads at once: nothing lost, nothing twice.
TEST_F(JobQueueTest, StressFromSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kJobsPerThread = 1500;
    constexpr int kWaitersPerThread = 25;
    constexpr int kJobs = kThreads * kJobsPerThread;
    constexpr int kWaiters = kThreads * kWaitersPerThread;
    // The work counters are atomic because workers raise them; the others are plain ints because
    // completions and waiters run on the main thread.
    std::vector<std::atomic<int>> workRuns(kJobs);
    std::vector<int> completionRuns(kJobs, 0);
    std::vector<int> waiterRuns(kWaiters, 0);
    int completions = 0;
    int waitersRun = 0;
    bool lastFlag = false;
    // Holds the submitters until all of them have started, so that their calls really overlap.
    std::latch go(kThreads);
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&, t]() {
            go.arrive_and_wait();
            for (int j = 0; j < kJobsPerThread; ++j) {
                const int id = t * kJobsPerThread + j;
                queue_.putQueue([&workRuns, id]() { ++workRuns[id]; }, [&, id](bool isLast) {
                    ++completionRuns[id];
                    ++completions;
                    // Each completion overwrites the flag, so at the end it holds what the final
                    // one was told.
                    lastFlag = isLast;
                });
                if (j % (kJobsPerThread / kWaitersPerThread) == 0) {
                    // 1500 / 25 is 60, so a waiter is added at every 60th job. Thread 2 at j = 120
                    // submits job 3120 and waiter 2 * 25 + 2 = 52, so no two threads share a slot.
                    const int waiter = t * kWaitersPerThread + j / (kJobsPerThread / kWaitersPerThread);
                    queue_.waitQueue([&, waiter]() {
                        ++waiterRuns[waiter];
                        ++waitersRun;
                    });
                }
            }
        });
    }
    // While the main thread is blocked here no completion can run, so all 6000 jobs and 100
    // waiters are registered before the first one does.
    for (std::thread& submitter : submitters) submitter.join();
    ASSERT_TRUE(pumpUntil([&] { return completions == kJobs && waitersRun == kWaiters; }, 60000))
        << completions << " completions, " << waitersRun << " waiters";
    // Lets surplus callbacks run, so that a duplicate shows up in the counts below.
    testing_support::drainMainQueue();
    for (int id = 0; id < kJobs; ++id) {
        ASSERT_EQ(workRuns[id].load(), 1) << "job " << id;
        ASSERT_EQ(completionRuns[id], 1) << "completion " << id;
    }
    for (int waiter = 0; waiter < kWaiters; ++waiter) ASSERT_EQ(waiterRuns[waiter], 1) << "waiter " << waiter;
    EXPECT_EQ(completions, kJobs);
    EXPECT_TRUE(lastFlag) << "the final completion empties the queue";
    EXPECT_TRUE(queue_.isEmptyQueue());
}

}  // namespace
