/*
 * Captures pictures through QSCameraUtil on sample and folder sessions and checks what reaches the
 * delegate and the preview. A test opens a camera with its delegate set, starts the session, asks
 * for captures and then waits until the camera is idle. That wait matters because reports arrive
 * on the camera thread, so the recorded lists are complete only after it. The session's
 * scenePicture(i) serves as the reference for frame i, and the failure cases share one
 * parameterized test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/JpegCodec.h"
#include "platform/camera/CameraPreview.h"
#include "platform/camera/FolderCaptureSession.h"
#include "platform/camera/SampleCaptureSession.h"
#include "tests/capture/RecordingCameraDelegate.h"
#include "tests/capture/WrappedCamera.h"
#include "tests/platform/camera/PixelDifference.h"
#include "tests/support/TempDir.h"

using platform::CameraError;
using platform::CameraFaults;
using platform::SampleCaptureSession;
using testing_support::meanChannelDifference;

namespace {

class SampleCameraCapture : public ::testing::Test {
protected:
    // The delegate is set before the test can start the session, so reports from the very start
    // are recorded. Default faults mean a working camera.
    WrappedCamera<SampleCaptureSession> open(int camera, const CameraFaults& faults = {}) {
        WrappedCamera<SampleCaptureSession> wrapped = wrapCamera<SampleCaptureSession>(camera, faults);
        wrapped.util->setDelegate(&delegate);
        return wrapped;
    }

    // Requests all the captures before waiting, so they pile up behind each other and their order
    // is really put to the test.
    void shoot(QSCameraUtil& util, int count) {
        for (int i = 0; i < count; ++i) util.captureImage();
        util.waitUntilIdle();
    }

    // Outlives the cameras, which are locals of the test bodies, so a report on the camera thread
    // still finds its receiver.
    RecordingCameraDelegate delegate;
};

TEST_F(SampleCameraCapture, BackCameraHandsOverEachFramesJpegUnchangedInOrder) {
    auto camera = open(kBackCamera);
    camera.util->startRunningSession();
    shoot(*camera.util, 3);

    const std::vector<QByteArray> pictures = delegate.pictures();
    ASSERT_EQ(pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(platform::JpegCodec::readSize(pictures[i]), QSize(2448, 3264));
        // Encoding the same scene at the same quality gives the same bytes, so equality shows that
        // the picture was passed on without being encoded again.
        const QByteArray expected =
            platform::JpegCodec::encode(camera.session->scenePicture(i), SampleCaptureSession::kJpegQuality);
        EXPECT_TRUE(pictures[i] == expected) << "frame " << i << " was not delivered as the camera made it";
    }
    EXPECT_TRUE(delegate.failures().empty());
}

TEST_F(SampleCameraCapture, FramesComeRoundAgainAfterTheLast) {
    auto camera = open(kBackCamera);
    camera.util->startRunningSession();
    // One capture more than there are frames, so the last one must be frame 0 again.
    shoot(*camera.util, SampleCaptureSession::kFrameCount + 1);

    const std::vector<QByteArray> pictures = delegate.pictures();
    ASSERT_EQ(pictures.size(), size_t(SampleCaptureSession::kFrameCount + 1));
    EXPECT_TRUE(pictures.back() == pictures.front());
    // Rules out a camera that gives the same frame every time, which would also pass the check
    // above.
    EXPECT_FALSE(pictures[1] == pictures[0]);
}

TEST_F(SampleCameraCapture, ReportsArriveOnTheCameraThreadNotTheMainThread) {
    auto camera = open(kBackCamera);
    camera.util->startRunningSession();
    shoot(*camera.util, 1);

    ASSERT_EQ(delegate.pictures().size(), 1u);
    EXPECT_FALSE(delegate.reportedOn(QCoreApplication::instance()->thread()));
}

TEST_F(SampleCameraCapture, FrontCameraPictureIsTheUprightFrameMirrored) {
    auto camera = open(kFrontCamera);
    ASSERT_TRUE(camera.util->isUsingFrontCamera());
    camera.util->startRunningSession();
    shoot(*camera.util, 1);

    ASSERT_EQ(delegate.pictures().size(), 1u);
    const QImage delivered = platform::JpegCodec::decode(delegate.pictures()[0]);
    const QImage frame = camera.session->scenePicture(0);
    ASSERT_EQ(delivered.size(), QSize(2448, 3264));
    // Two JPEG generations away from the frame: close to its mirror image, far from itself.
    EXPECT_LT(meanChannelDifference(delivered, frame.mirrored(true, false)), 3.0);
    // Guards the check above: if the scene were nearly symmetric, an unmirrored picture would pass
    // it as well.
    EXPECT_GT(meanChannelDifference(delivered, frame), 10.0);
}

TEST_F(SampleCameraCapture, PreviewShowsTheFrameTheNextCaptureGives) {
    auto camera = open(kBackCamera);
    int changes = 0;
    // Lives on the test's thread, so a signal from the camera thread is queued for it and the
    // counter is touched on one thread only.
    QObject receiver;
    QObject::connect(camera.util->preview().get(), &platform::CameraPreview::frameChanged, &receiver,
                     [&changes] { ++changes; });

    // Starting is enough to show frame 0; no capture is needed. The preview is a quarter of the
    // picture each way: 2448 / 4 = 612 and 3264 / 4 = 816.
    camera.util->startRunningSession();
    camera.util->waitUntilIdle();
    const QImage first = camera.util->preview()->currentFrame();
    ASSERT_EQ(first.size(), QSize(612, 816));
    EXPECT_LT(meanChannelDifference(first, SampleCaptureSession::fitToPreview(camera.session->scenePicture(0))), 0.5);

    // This capture takes frame 0, and the preview moves on to frame 1, which the next capture
    // would give.
    shoot(*camera.util, 1);
    const QImage second = camera.util->preview()->currentFrame();
    EXPECT_LT(meanChannelDifference(second, SampleCaptureSession::fitToPreview(camera.session->scenePicture(1))), 0.5);

    // The queued signals are delivered here: one for the frame shown at the start and one for the
    // frame after the capture.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 2) << "every new frame is announced to receivers on the main thread";
}

TEST_F(SampleCameraCapture, StoppedCameraShowsNoNewFrames) {
    auto camera = open(kBackCamera);
    EXPECT_EQ(camera.util->preview()->frameCount(), 0u);
    camera.util->startRunningSession();
    camera.util->stopRunningSession();
    camera.util->waitUntilIdle();
    // Taken after the stop, since the start may already have shown a frame. Switching cameras
    // while stopped must not add to it.
    const quint64 shown = camera.util->preview()->frameCount();
    camera.util->switchCameras();
    camera.util->waitUntilIdle();
    EXPECT_EQ(camera.util->preview()->frameCount(), shown);
}

// --- Failures -------------------------------------------------------------------------------

struct FailureCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    CameraFaults faults;
    // False leaves the session unstarted, which is itself the cause of failure in the NotRunning
    // case.
    bool start;
    CameraError::Code expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class CaptureFailure : public SampleCameraCapture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CaptureFailure, ReachesTheDelegateAndDeliversNoPicture) {
    auto camera = open(kBackCamera, GetParam().faults);
    if (GetParam().start) camera.util->startRunningSession();
    shoot(*camera.util, 2);

    EXPECT_TRUE(delegate.pictures().empty());
    const std::vector<CameraError> failures = delegate.failures();
    // One failure for each of the two captures, and none on top for a start that did not succeed.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].code, GetParam().expected);
    EXPECT_FALSE(failures[0].message.isEmpty());
}

// Lets a table row change one fault and leave the others at their defaults. It takes a plain
// function pointer, so the lambdas passed in cannot capture anything.
CameraFaults faultsWith(void (*change)(CameraFaults&)) {
    CameraFaults faults;
    change(faults);
    return faults;
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoad, CaptureFailure,
    ::testing::Values(
        FailureCase{"NoSession", faultsWith([](CameraFaults& f) { f.failInput = true; }), true, CameraError::NoSession},
        FailureCase{"NoConnection", faultsWith([](CameraFaults& f) { f.noConnection = true; }), true,
                    CameraError::NoConnection},
        FailureCase{"NotRunning", CameraFaults{}, false, CameraError::NotReady},
        FailureCase{"CameraError", faultsWith([](CameraFaults& f) { f.captureError = "sensor fault"; }), true,
                    CameraError::CaptureFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleCameraCapture, InjectedErrorCarriesItsMessageAndTheNextCaptureWorksAgain) {
    CameraFaults faults;
    faults.captureError = "sensor fault";
    auto camera = open(kBackCamera, faults);
    camera.util->startRunningSession();
    shoot(*camera.util, 1);
    // Clears the fault on the running session, without a restart, so the second capture shows that
    // one failed capture does not block the next.
    camera.session->setFaults({});
    shoot(*camera.util, 1);

    ASSERT_EQ(delegate.failures().size(), 1u);
    EXPECT_EQ(delegate.failures()[0].message, "sensor fault");
    ASSERT_EQ(delegate.pictures().size(), 1u);
    EXPECT_EQ(platform::JpegCodec::readSize(delegate.pictures()[0]), QSize(2448, 3264));
}

TEST_F(SampleCameraCapture, WithoutDelegateNothingIsSentAndNothingBreaks) {
    auto camera = open(kBackCamera);
    camera.util->setDelegate(nullptr);
    camera.util->startRunningSession();
    shoot(*camera.util, 1);
    camera.util->stopRunningSession();
    // A capture after the stop would be a failure to report; with no delegate it has to pass
    // silently, just like a finished picture.
    shoot(*camera.util, 1);
    EXPECT_TRUE(delegate.pictures().empty());
    EXPECT_TRUE(delegate.failures().empty());
}

TEST(FolderCameraCapture, UnreadableFileIsReportedAsAFailureNotAnEmptyPicture) {
    testing_support::TempDir folder;
    QFile broken(folder.file("a.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered bytes out, so the session finds the broken content and not an
    // empty file.
    broken.close();

    RecordingCameraDelegate delegate;
    auto camera = wrapCamera<platform::FolderCaptureSession>(kBackCamera, {}, folder.path());
    camera.util->setDelegate(&delegate);
    camera.util->startRunningSession();
    camera.util->captureImage();
    camera.util->waitUntilIdle();

    EXPECT_TRUE(delegate.pictures().empty());
    ASSERT_EQ(delegate.failures().size(), 1u);
    EXPECT_EQ(delegate.failures()[0].code, CameraError::EncodeFailed);
}

}  // namespace
