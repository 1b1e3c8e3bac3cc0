/*
 * Checks that tasks posted to the main queue wait until the queue is pumped and then run on the
 * main thread in posting order, even when one comes from a worker.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/MainQueue.h"
#include "tests/support/MainQueuePump.h"

namespace {

using platform::MainQueue;

TEST(MainQueue, RunsTasksLaterOnTheMainThreadInPostingOrder) {
    EXPECT_TRUE(MainQueue::isMainThread());
    std::vector<int> order;
    bool workerSawMain = true;
    MainQueue::post([&]() { order.push_back(1); });
    // Joining at once puts the worker's post after task 1 and before the checks below.
    std::thread([&]() {
        workerSawMain = MainQueue::isMainThread();
        MainQueue::post([&]() {
            EXPECT_TRUE(MainQueue::isMainThread());
            order.push_back(2);
        });
    }).join();
    EXPECT_TRUE(order.empty()) << "never inside post";
    ASSERT_TRUE(testing_support::pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(workerSawMain);
}

}  // namespace
