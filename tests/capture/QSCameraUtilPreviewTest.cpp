/*
 * Drives a QSCameraUtil on the sample session and compares what its preview draws with the scene
 * picture the session should be showing. A View serves as host: the preview is embedded in it, the
 * session is started, the presented frames are let through to the views, and a snapshot at two
 * pixels per point is measured against the expected picture. The remaining tests cover the
 * preview's framing in its host, a preview view made on its own, and a camera that has no session.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/camera/CameraPreview.h"
#include "platform/camera/CameraPreviewView.h"
#include "platform/camera/SampleCaptureSession.h"
#include "tests/capture/WrappedCamera.h"
#include "tests/platform/camera/PixelDifference.h"
#include "tests/support/MainQueuePump.h"

using platform::CameraFaults;
using platform::SampleCaptureSession;
using platform::View;
using testing_support::meanChannelDifference;

namespace {

// A 3:4 host that is exactly one preview frame big at two pixels per point.
const QRectF kHostFrame(0, 0, 306, 408);

class SampleCameraPreview : public ::testing::Test {
protected:
    // Lets the frames the camera presented reach the views.
    void showPresentedFrames(QSCameraUtil& util) {
        // The camera has to finish its queued work first; only then are the events it left for
        // this thread there to be processed.
        util.waitUntilIdle();
        QCoreApplication::processEvents();
    }

    QImage expectedFrame(int index) {
        return SampleCaptureSession::fitToPreview(camera.session->scenePicture(index));
    }

    WrappedCamera<SampleCaptureSession> camera = wrapCamera<SampleCaptureSession>(kBackCamera, CameraFaults{});
    View host{kHostFrame};
};

TEST_F(SampleCameraPreview, RenderedPreviewHasTheSampleFramesPixels) {
    camera.util->embedPreviewInView(&host);
    camera.util->startRunningSession();
    showPresentedFrames(*camera.util);

    const QImage shown = host.snapshot(2.0);
    ASSERT_EQ(shown.size(), QSize(612, 816));
    EXPECT_LT(meanChannelDifference(shown, expectedFrame(0)), 2.0);
    // A low difference to frame 0 alone would also pass if the scene pictures looked alike, so
    // frame 1 must be clearly further off.
    EXPECT_GT(meanChannelDifference(shown, expectedFrame(1)), meanChannelDifference(shown, expectedFrame(0)) + 1.0);
}

TEST_F(SampleCameraPreview, AfterEachCaptureThePreviewShowsTheNextFrame) {
    camera.util->embedPreviewInView(&host);
    camera.util->startRunningSession();
    camera.util->captureImage();
    showPresentedFrames(*camera.util);

    EXPECT_LT(meanChannelDifference(host.snapshot(2.0), expectedFrame(1)), 2.0);
}

TEST_F(SampleCameraPreview, IsFramedToTheHostOnceAndFoundAgainInIt) {
    // An unrelated subview goes in first, so finding the preview cannot rest on it being the
    // host's only or first child.
    host.addSubview(new View(QRectF(0, 0, 10, 10)));
    camera.util->embedPreviewInView(&host);
    platform::CameraPreviewView* preview = QSCameraUtil::previewInView(&host);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->frame(), kHostFrame);
    EXPECT_EQ(preview->contentMode(), platform::ContentMode::AspectFill);

    // Resizing the host leaves the preview at 306 x 408 until layoutPreviewInView is called.
    host.setFrame(QRectF(0, 0, 300, 300));
    EXPECT_EQ(preview->frame(), kHostFrame);
    camera.util->layoutPreviewInView(&host);
    EXPECT_EQ(preview->frame(), QRectF(0, 0, 300, 300));
}

TEST_F(SampleCameraPreview, AViewMadeForThePreviewShowsItToo) {
    std::unique_ptr<View> made = camera.util->previewWithFrame(QRectF(10, 20, 306, 408));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->frame(), QRectF(10, 20, 306, 408));
    camera.util->startRunningSession();
    showPresentedFrames(*camera.util);
    EXPECT_LT(meanChannelDifference(made->snapshot(2.0), expectedFrame(0)), 2.0);
}

TEST(CameraPreviewWithoutSession, LeavesTheHostEmpty) {
    CameraFaults faults;
    faults.failInput = true;
    auto camera = wrapCamera<SampleCaptureSession>(kBackCamera, faults);
    View host(kHostFrame);
    camera.util->embedPreviewInView(&host);
    EXPECT_TRUE(host.subviews().empty());
    EXPECT_EQ(QSCameraUtil::previewInView(&host), nullptr);
    EXPECT_EQ(camera.util->previewWithFrame(kHostFrame), nullptr);
}

}  // namespace
