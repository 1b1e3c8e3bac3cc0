/*
 * Exercises how QSCameraUtil opens a camera, runs its session, switches and captures, against a
 * sample session and a folder-backed one. Tests that start, switch or capture call waitUntilIdle
 * before reading the session, the recording delegate or the collected trace lines, because
 * requests may still be pending when the calls return. CameraFaults makes the session refuse
 * chosen steps, so the failure roads can be walked on purpose. The tests with no camera pin down
 * that a capture ends in a NoSession failure and the other requests pass without effect.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <mutex>
#include <string>
#include <thread>

#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/camera/CameraPreview.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/FolderCaptureSession.h"
#include "platform/camera/SampleCaptureSession.h"
#include "tests/capture/RecordingCameraDelegate.h"
#include "tests/capture/WrappedCamera.h"
#include "tests/support/TempDir.h"

using platform::CameraError;
using platform::CameraFaults;
using platform::CameraPosition;
using platform::FolderCaptureSession;
using platform::SampleCaptureSession;

namespace {

const QSize kSmallFrame(240, 320);

// Collects trace lines for the life of the object.
class TraceLines {
public:
    TraceLines() {
        // The sink may be called from the camera's thread while the test reads, so both sides take
        // the lock.
        platform::Trace::setSink([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    // The sink holds a pointer to this object, so it must be taken out before lines_ and mutex_
    // are destroyed.
    ~TraceLines() { platform::Trace::setSink({}); }

    bool contains(const std::string& text) const {
        std::lock_guard lock(mutex_);
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

WrappedCamera<SampleCaptureSession> sampleCamera(int camera, const CameraFaults& faults = {}) {
    return wrapCamera<SampleCaptureSession>(camera, faults, kSmallFrame, SampleCaptureSession::kFrameCount);
}

// ASSERT_TRUE returns from this helper alone, which is why it is void; the calling test goes on
// after a failure. The file is flushed and closed when the QFile leaves scope, so the JPEG is
// written out once the helper returns.
void writeJpeg(const QString& path, QColor colour) {
    QImage picture(30, 40, QImage::Format_RGB32);
    picture.fill(colour);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::JpegCodec::encode(picture, 0.9f));
}

TEST(CameraOpening, BackAndFrontCamerasAreChosenByTheArgument) {
    auto back = sampleCamera(kBackCamera);
    EXPECT_TRUE(back.util->hasSession());
    EXPECT_FALSE(back.util->isUsingFrontCamera());
    EXPECT_EQ(back.session->input()->position, CameraPosition::Back);

    auto front = sampleCamera(kFrontCamera);
    EXPECT_TRUE(front.util->isUsingFrontCamera());
    EXPECT_EQ(front.session->input()->position, CameraPosition::Front);
}

TEST(CameraOpening, TheSampleCameraListsBothPositionsWithFlashAndTorch) {
    auto camera = sampleCamera(kBackCamera);
    EXPECT_EQ(camera.util->numberOfCameras(), 2);
    EXPECT_TRUE(camera.util->backCameraAvailable());
    EXPECT_TRUE(camera.util->frontCameraAvailable());
    // Camera indexes start at 0: -1 is answered with false, while 0 and 1 are the two cameras
    // listed.
    EXPECT_FALSE(camera.util->flashAvailable(-1));
    EXPECT_TRUE(camera.util->flashAvailable(0));
    EXPECT_TRUE(camera.util->flashAvailable(1));
    EXPECT_TRUE(camera.util->torchAvailable());
    EXPECT_EQ(camera.util->frontCamera()->position, CameraPosition::Front);
}

TEST(CameraOpening, WithoutAFrontCameraTheFrontArgumentOpensTheBackOne) {
    testing_support::TempDir folder;
    writeJpeg(folder.file("1.jpg"), Qt::red);
    // The folder session offers a back camera only, so asking for kFrontCamera must still open a
    // session, and isUsingFrontCamera reports what was opened, not what was asked for.
    auto camera = wrapCamera<FolderCaptureSession>(kFrontCamera, {}, folder.path());
    EXPECT_TRUE(camera.util->hasSession());
    EXPECT_FALSE(camera.util->isUsingFrontCamera());
    EXPECT_FALSE(camera.util->frontCameraAvailable());
    // The front camera falls back to the default one.
    EXPECT_EQ(camera.util->frontCamera()->position, CameraPosition::Back);
    EXPECT_FALSE(camera.util->flashAvailable(0));
}

TEST(CameraOpening, AnInputThatCannotBeOpenedLeavesNoSessionAndSaysWhy) {
    TraceLines traces;
    CameraFaults faults;
    faults.failInput = true;
    auto camera = sampleCamera(kBackCamera, faults);
    EXPECT_FALSE(camera.util->hasSession());
    EXPECT_TRUE(traces.contains("Error establishing device input: Cannot open camera"));
}

TEST(CameraOpening, ASessionRefusingFullResolutionStillWorks) {
    TraceLines traces;
    CameraFaults faults;
    // The refusal is traced but does not stop the opening: the capture below still delivers one
    // picture.
    faults.refusePhotoPreset = true;
    RecordingCameraDelegate delegate;
    auto camera = sampleCamera(kBackCamera, faults);
    camera.util->setDelegate(&delegate);
    camera.util->startRunningSession();
    camera.util->captureImage();
    camera.util->waitUntilIdle();
    EXPECT_TRUE(traces.contains("Error: Could not set Full Photo Resolution"));
    EXPECT_EQ(delegate.pictures().size(), 1u);
}

// --- The road without any camera -------------------------------------------------------------

TEST(NoCamera, EveryOperationIsHarmlessAndEveryCaptureReportsNoSession) {
    // No system camera and the sample camera not chosen: a camera list with nothing in it.
    testing_support::TempDir emptyFolder;
    // The factory is swapped just for the opening. The lambda owns a copy of the path, and the
    // empty function set afterwards keeps this factory from reaching later tests.
    platform::CameraSource::setFactoryForTesting(
        [folder = emptyFolder.path()] { return std::make_unique<FolderCaptureSession>(folder); });
    std::unique_ptr<QSCameraUtil> camera = QSCameraUtil::helperWithCamera(kBackCamera);
    platform::CameraSource::setFactoryForTesting({});

    RecordingCameraDelegate delegate;
    camera->setDelegate(&delegate);
    EXPECT_EQ(camera->numberOfCameras(), 0);
    EXPECT_FALSE(camera->hasSession());
    EXPECT_FALSE(camera->backCamera().has_value());
    camera->startRunningSession();
    camera->setFocusMode(2, QPointF(0.5, 0.5));
    camera->setExposureMode(2, QPointF(0.5, 0.5));
    camera->setWhiteBalance(2);
    camera->setFlashMode(1);
    camera->switchCameras();
    camera->captureImage();
    camera->stopRunningSession();
    camera->waitUntilIdle();

    EXPECT_FALSE(camera->isSessionRunning());
    EXPECT_FALSE(camera->isUsingFrontCamera());
    EXPECT_TRUE(delegate.focusPoints().empty());
    EXPECT_TRUE(delegate.pictures().empty());
    // Of all the requests above just the capture reports a failure; the settings and the switch
    // pass in silence.
    ASSERT_EQ(delegate.failures().size(), 1u);
    EXPECT_EQ(delegate.failures()[0].code, CameraError::NoSession);
    // preview() can be called without a session; its current frame is simply null.
    EXPECT_TRUE(camera->preview()->currentFrame().isNull());
}

TEST(NoCamera, AWrapperWithoutAnySessionFactoryTakesTheSameRoad) {
    RecordingCameraDelegate delegate;
    QSCameraUtil camera(kBackCamera, nullptr);
    camera.setDelegate(&delegate);
    camera.startRunningSession();
    camera.captureImage();
    camera.waitUntilIdle();
    EXPECT_FALSE(camera.hasSession());
    ASSERT_EQ(delegate.failures().size(), 1u);
    EXPECT_EQ(delegate.failures()[0].code, CameraError::NoSession);
}

// --- Order of the session operations ----------------------------------------------------------

TEST(SessionOrder, QuickRequestsFromOneThreadEndInTheLastRequestedState) {
    // Start, stop, start, stop ends stopped, and three switches from the back camera go front,
    // back, front. Losing one switch would end on the back camera.
    auto camera = sampleCamera(kBackCamera);
    camera.util->startRunningSession();
    camera.util->switchCameras();
    camera.util->stopRunningSession();
    camera.util->startRunningSession();
    camera.util->switchCameras();
    camera.util->switchCameras();
    camera.util->stopRunningSession();
    camera.util->waitUntilIdle();

    EXPECT_FALSE(camera.util->isSessionRunning());
    EXPECT_FALSE(camera.session->isRunning());
    EXPECT_TRUE(camera.util->isUsingFrontCamera());
    EXPECT_EQ(camera.session->input()->position, CameraPosition::Front);
}

TEST(SessionOrder, RequestsFromShortLivedThreadsRunInTheOrderTheyWereMade) {
    // As the home screen does: start on one background thread, stop on the next one right
    // after. Each thread has returned from its request before the next thread asks.
    auto camera = sampleCamera(kBackCamera);
    // Each round switches once, so five rounds leave the front camera in use, and the start after
    // the loop has to win over the stop of the last round. join() completes each request before
    // the next thread exists, so the expected order is well defined.
    for (int round = 0; round < 5; ++round) {
        std::thread([&] { camera.util->startRunningSession(); }).join();
        std::thread([&] { camera.util->switchCameras(); }).join();
        std::thread([&] { camera.util->stopRunningSession(); }).join();
    }
    std::thread([&] { camera.util->startRunningSession(); }).join();
    camera.util->waitUntilIdle();

    EXPECT_TRUE(camera.session->isRunning());
    EXPECT_TRUE(camera.util->isUsingFrontCamera());  // five switches
}

TEST(SessionOrder, SettingsBeforeACaptureAreInPlaceWhenItIsTaken) {
    auto camera = sampleCamera(kBackCamera);
    camera.util->startRunningSession();
    camera.util->setExposureMode(0);
    camera.util->setWhiteBalance(0);
    camera.util->captureImage();
    camera.util->switchCameras();
    camera.util->waitUntilIdle();

    // The switch at the end adds setting changes of its own, so the size is only a lower bound and
    // the first two entries are the ones compared.
    const std::vector<platform::CameraSettingChange> changes = camera.session->settingChanges();
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0].setting, platform::CameraSetting::Exposure);
    EXPECT_EQ(changes[1].setting, platform::CameraSetting::WhiteBalance);
    EXPECT_EQ(camera.session->nextFrameIndex(), 1) << "the capture ran before the switch";
}

// --- Switching -----------------------------------------------------------------------------

TEST(CameraSwitch, ASwitchWhoseNewInputFailsKeepsTheCameraInUse) {
    RecordingCameraDelegate delegate;
    auto camera = sampleCamera(kBackCamera);
    camera.util->setDelegate(&delegate);
    camera.util->startRunningSession();
    CameraFaults faults;
    faults.failInput = true;
    // The fault is set after the back camera has opened, so it hits the input the switch asks for
    // and not the first one.
    camera.session->setFaults(faults);
    camera.util->switchCameras();
    camera.util->waitUntilIdle();

    EXPECT_FALSE(camera.util->isUsingFrontCamera());
    EXPECT_EQ(camera.session->input()->position, CameraPosition::Back);
    camera.util->captureImage();
    camera.util->waitUntilIdle();
    EXPECT_EQ(delegate.pictures().size(), 1u);
    EXPECT_TRUE(delegate.failures().empty());
}

TEST(CameraSwitch, WithOneCameraTheSameCameraStaysAndItsPicturesAreMirrored) {
    testing_support::TempDir folder;
    QImage halves(40, 40, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 20; ++x) halves.setPixel(x, y, qRgb(255, 255, 255));
    }
    QFile file(folder.file("1.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::JpegCodec::encode(halves, 1.0f));
    // Closing writes out the buffered bytes before the session gets to read the picture.
    file.close();

    RecordingCameraDelegate delegate;
    auto camera = wrapCamera<FolderCaptureSession>(kBackCamera, {}, folder.path());
    camera.util->setDelegate(&delegate);
    camera.util->startRunningSession();
    camera.util->switchCameras();
    camera.util->captureImage();
    camera.util->waitUntilIdle();

    // The switch flips the front flag although the one camera, a back one, stays as input, so the
    // flag and the input's position may disagree.
    EXPECT_TRUE(camera.util->isUsingFrontCamera());
    EXPECT_EQ(camera.session->input()->position, CameraPosition::Back);
    ASSERT_EQ(delegate.pictures().size(), 1u);
    const QImage delivered = platform::JpegCodec::decode(delegate.pictures()[0]);
    // Mirrored over 40 columns, x = 5 shows old column 34, which was black, and x = 35 shows old
    // column 4, which was white. The limits 40 and 215 leave room for JPEG loss.
    EXPECT_LT(qGray(delivered.pixel(5, 20)), 40) << "the white half moved to the right";
    EXPECT_GT(qGray(delivered.pixel(35, 20)), 215);
}

TEST(CameraSwitch, PutsFocusExposureAndWhiteBalanceBackToContinuousAtTheCentre) {
    RecordingCameraDelegate delegate;
    auto camera = sampleCamera(kBackCamera);
    camera.util->setDelegate(&delegate);
    camera.util->switchCameras();
    camera.util->waitUntilIdle();

    using platform::CameraSetting;
    using platform::CameraSettingChange;
    const QPointF centre(0.5, 0.5);
    // An entry here carries either a point or a mode: focus and exposure each record the centre
    // first and mode 2 after it, while white balance has a mode alone. Each one names the front
    // camera, so the reset is made on the camera switched to, after the change of input.
    const std::vector<CameraSettingChange> expected = {
        {CameraSetting::Focus, std::nullopt, centre, CameraPosition::Front},
        {CameraSetting::Focus, 2, std::nullopt, CameraPosition::Front},
        {CameraSetting::Exposure, std::nullopt, centre, CameraPosition::Front},
        {CameraSetting::Exposure, 2, std::nullopt, CameraPosition::Front},
        {CameraSetting::WhiteBalance, 2, std::nullopt, CameraPosition::Front},
    };
    EXPECT_EQ(camera.session->settingChanges(), expected);
    // Focus is the setting whose point goes to the delegate; exposure is given the same centre,
    // yet just one point is reported.
    EXPECT_EQ(delegate.focusPoints(), std::vector<QPointF>{centre});
}

}  // namespace
