/*
 * Checks the queue behind CameraThread: tasks posted from several threads run in post order on one
 * thread that is not the caller's, waitUntilIdle() returns once they are done, and destruction
 * drains the queue.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/camera/CameraThread.h"

namespace {

TEST(CameraThread, RunsTasksOffTheCallersThreadInTheOrderTheyWerePosted) {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<QThread*> threads;
    platform::CameraThread camera;
    auto task = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            order.push_back(n);
            threads.push_back(QThread::currentThread());
        };
    };
    for (int n = 0; n < 20; ++n) {
        if (n % 2) {
            // Joining the helper before the next post fixes the posting order, so 0 to 19 is the
            // only right result.
            std::thread([&, n] { camera.post(task(n)); }).join();
        } else {
            camera.post(task(n));
        }
    }
    camera.waitUntilIdle();

    std::vector<int> expected(20);
    for (int n = 0; n < 20; ++n) expected[n] = n;
    EXPECT_EQ(order, expected);
    for (QThread* thread : threads) {
        EXPECT_NE(thread, QThread::currentThread());
        EXPECT_EQ(thread, threads.front());
    }
}

TEST(CameraThread, RunsWhatIsStillQueuedBeforeItEnds) {
    int ran = 0;
    {
        platform::CameraThread camera;
        for (int n = 0; n < 10; ++n) camera.post([&ran] { ++ran; });
    }
    // The block's end destroyed the camera, so the plain int is read after its thread is done.
    EXPECT_EQ(ran, 10);
}

TEST(CameraThread, WaitingFromTheCameraThreadItselfDoesNotHang) {
    platform::CameraThread camera;
    bool passed = false;
    camera.post([&] {
        camera.waitUntilIdle();
        passed = true;
    });
    camera.waitUntilIdle();
    EXPECT_TRUE(passed);
}

}  // namespace
