/*
 * Exercises QtCaptureSession with whatever cameras the machine has, including none, so the
 * expected values are taken from QMediaDevices instead of being fixed. The session lives entirely
 * on a CameraThread while the test's thread waits.
 */
#include <gtest/gtest.h>

#include <QCameraDevice>
#include <QMediaDevices>

#include "platform/camera/CameraThread.h"
#include "platform/camera/QtCaptureSession.h"

using platform::QtCaptureSession;

namespace {

TEST(QtCaptureSession, ListsTheSystemCamerasUnderTheOffscreenPlatform) {
    const std::vector<platform::CameraDeviceInfo> devices = QtCaptureSession::systemDevices();
    EXPECT_EQ(devices.size(), static_cast<size_t>(QMediaDevices::videoInputs().size()));
    for (const platform::CameraDeviceInfo& device : devices) EXPECT_FALSE(device.id.isEmpty());
}

TEST(QtCaptureSession, IsMadeUsedAndDestroyedOnTheCameraThread) {
    QtCaptureSession::systemDevices();  // the media framework settles on the main thread
    platform::CameraThread thread;
    std::unique_ptr<QtCaptureSession> session;
    bool opened = false;
    // Starts as true, so the false expected below can only come from the task.
    bool ready = true;
    thread.post([&] {
        session = std::make_unique<QtCaptureSession>();
        const auto device = session->defaultDevice();
        opened = device && session->setInput(*device, nullptr);
        ready = session->isReadyForCapture();
    });
    // Released by a task of its own, because a reset at the end of the test would destroy the
    // session on the main thread.
    thread.post([&] { session.reset(); });
    thread.waitUntilIdle();
    EXPECT_EQ(opened, !QMediaDevices::videoInputs().isEmpty());
    EXPECT_FALSE(ready) << "a session that never started cannot capture";
}

}  // namespace
