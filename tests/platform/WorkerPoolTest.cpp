/*
 * Checks that the pool runs each task once, keeps order with one thread, survives a throwing task
 * and finishes queued work on destruction. Tasks leave their traces in counters or a vector on the
 * test's stack; waitForDone, or the pool's destructor in the last test, must come before those are
 * read or go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>

#include "platform/WorkerPool.h"

namespace {

using platform::WorkerPool;

TEST(WorkerPool, TasksThatWaitForEachOtherAllGetAThread) {
    // Each task waits until all of them run at once: this needs one thread per task.
    constexpr int kTasks = 12;
    WorkerPool pool(kTasks);
    // With 11 threads or fewer, the running tasks would block in the latch and the twelfth arrival
    // would never come.
    std::latch allRunning(kTasks);
    std::atomic<int> finished{0};
    for (int i = 0; i < kTasks; ++i) {
        pool.run([&]() {
            allRunning.arrive_and_wait();
            ++finished;
        });
    }
    pool.waitForDone();
    EXPECT_EQ(finished.load(), kTasks);
}

TEST(WorkerPool, BurstOfSmallTasksAllRunOnce) {
    WorkerPool pool(8);
    constexpr int kTasks = 20000;
    // One counter per task tells a task run twice from one left out; a single total could hide
    // such a pair.
    std::vector<std::atomic<int>> runs(kTasks);
    for (int i = 0; i < kTasks; ++i) pool.run([&runs, i]() { ++runs[i]; });
    pool.waitForDone();
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
}

TEST(WorkerPool, OneThreadRunsTasksInOrder) {
    WorkerPool pool(1);
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) pool.run([&order, i]() { order.push_back(i); });
    pool.waitForDone();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(WorkerPool, ThrowingTaskDoesNotStopTheWorker) {
    WorkerPool pool(1);
    std::atomic<bool> ranAfter{false};
    pool.run([]() { throw std::runtime_error("stray"); });
    pool.run([&]() { ranAfter = true; });
    pool.waitForDone();
    EXPECT_TRUE(ranAfter);
}

TEST(WorkerPool, WorkersSleepingBetweenBurstsWakeForNewTasks) {
    WorkerPool pool(4);
    std::atomic<int> runs{0};
    // Waiting in each round empties the queue, so workers get the chance to sleep before the next
    // task arrives.
    for (int round = 0; round < 50; ++round) {
        pool.run([&]() { ++runs; });
        pool.waitForDone();
    }
    EXPECT_EQ(runs.load(), 50);
}

TEST(WorkerPool, DestructionLetsQueuedTasksFinish) {
    std::atomic<int> runs{0};
    {
        WorkerPool pool(2);
        for (int i = 0; i < 500; ++i) pool.run([&]() { ++runs; });
    }
    EXPECT_EQ(runs.load(), 500);
}

}  // namespace
