/*
 * Checks the settings a QSCameraUtil passes to its camera: focus, exposure, white balance, flash
 * and torch, the first two also with a point of interest. The fixture opens a sample session,
 * clears what the opening left behind, sends requests through applied(), and compares the changes
 * the session recorded, the trace lines and the focus points the delegate was told. Setters that
 * take just a mode share one table, so the same test body runs over each row. The last test maps
 * device orientation, camera and mirroring to the picture orientation and needs no session.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

#include "platform/Trace.h"
#include "platform/camera/SampleCaptureSession.h"
#include "tests/capture/RecordingCameraDelegate.h"
#include "tests/capture/WrappedCamera.h"

using platform::CameraFaults;
using platform::CameraPosition;
using platform::CameraSetting;
using platform::CameraSettingChange;
using platform::SampleCaptureSession;

namespace {

class CameraSettings : public ::testing::Test {
protected:
    CameraSettings() {
        platform::Trace::setSink([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            traces_.push_back(line);
        });
    }
    // The sink points at this fixture, so it goes before the members are destroyed.
    ~CameraSettings() override { platform::Trace::setSink({}); }

    // Opening must be complete before anything is cleared; otherwise late changes or traces from
    // it would be counted as results of the request under test.
    void open(const CameraFaults& faults = {}) {
        camera_ = wrapCamera<SampleCaptureSession>(kBackCamera, faults, QSize(240, 320), 6);
        camera_.util->setDelegate(&delegate_);
        camera_.util->waitUntilIdle();
        camera_.session->clearSettingChanges();
        std::lock_guard lock(mutex_);
        traces_.clear();
    }

    // Returns everything recorded since the last clearing, not only what this request caused, so a
    // test that calls it in a loop has to clear the changes itself.
    std::vector<CameraSettingChange> applied(const std::function<void(QSCameraUtil&)>& request) {
        request(*camera_.util);
        camera_.util->waitUntilIdle();
        return camera_.session->settingChanges();
    }

    // The quotes belong to the search, so the text must fill the quoted part: "Changed focus mode"
    // does not match a line with "Changed focus mode: 1".
    bool traced(const std::string& text) const {
        std::lock_guard lock(mutex_);
        for (const std::string& line : traces_) {
            if (line.find("\"" + text + "\"") != std::string::npos) return true;
        }
        return false;
    }

    size_t traceCount() const {
        std::lock_guard lock(mutex_);
        return traces_.size();
    }

    WrappedCamera<SampleCaptureSession> camera_;
    RecordingCameraDelegate delegate_;
    mutable std::mutex mutex_;
    std::vector<std::string> traces_;
};

struct PlainSetter {
    const char* name;
    CameraSetting setting;
    // The int-only signature picks the overload without a point where a setter has two.
    void (QSCameraUtil::*set)(int);
    const char* changed;
    const char* cannot;  // with %d for the mode
};

// Texts are matched letter for letter against the trace, WhieteBalance included.
const PlainSetter kPlainSetters[] = {
    {"focus", CameraSetting::Focus, &QSCameraUtil::setFocusMode, "Changed focus mode", "Cannot support Focus Mode:%d"},
    {"exposure", CameraSetting::Exposure, &QSCameraUtil::setExposureMode, "Changed exposure mode",
     "Cannot support Exposure Mode:%d"},
    {"white balance", CameraSetting::WhiteBalance, &QSCameraUtil::setWhiteBalance, "Changed WhiteBalance mode",
     "Cannot support WhieteBalance Mode:%d"},
    {"flash", CameraSetting::Flash, &QSCameraUtil::setFlashMode, "Changed Flash mode", "Cannot support Flash Mode:%d"},
    {"torch", CameraSetting::Torch, &QSCameraUtil::setTorchMode, "Changed Torch mode", "Cannot support Torch Mode:%d"},
};

std::string withMode(const char* format, int mode) {
    return QString::asprintf(format, mode).toStdString();
}

TEST_F(CameraSettings, EveryModeOfEverySettingIsAppliedToTheCameraInUse) {
    open();
    for (const PlainSetter& setter : kPlainSetters) {
        for (int mode = 0; mode <= 2; ++mode) {
            SCOPED_TRACE(std::string(setter.name) + " " + std::to_string(mode));
            camera_.session->clearSettingChanges();
            const auto changes = applied([&](QSCameraUtil& util) { (util.*setter.set)(mode); });
            EXPECT_EQ(changes, std::vector<CameraSettingChange>({{setter.setting, mode, std::nullopt, CameraPosition::Back}}));
            EXPECT_TRUE(traced(setter.changed));
        }
    }
}

TEST_F(CameraSettings, AnUnsupportedModeIsRefusedWithItsOwnText) {
    CameraFaults faults;
    for (const PlainSetter& setter : kPlainSetters) faults.unsupportedModes.insert({setter.setting, 1});
    open(faults);
    for (const PlainSetter& setter : kPlainSetters) {
        SCOPED_TRACE(setter.name);
        const auto changes = applied([&](QSCameraUtil& util) { (util.*setter.set)(1); });
        EXPECT_TRUE(changes.empty());
        EXPECT_TRUE(traced(withMode(setter.cannot, 1)));
        EXPECT_FALSE(traced(setter.changed));
    }
}

TEST_F(CameraSettings, ACameraThatCannotBeLockedIsLeftAloneWithoutATrace) {
    CameraFaults faults;
    faults.failLock = true;
    open(faults);
    const auto changes = applied([](QSCameraUtil& util) {
        util.setFocusMode(1);
        util.setFlashMode(1);
        util.setFocusMode(1, QPointF(0.2, 0.3));
        util.setExposureMode(2, QPointF(0.2, 0.3));
    });
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(delegate_.focusPoints().empty());
    // A failed lock ends the request before any text is traced. The count can be zero only because
    // open() emptied the list.
    EXPECT_EQ(traceCount(), 0u);
}

TEST_F(CameraSettings, FocusPointIsSetBeforeTheModeAndShownThroughTheDelegate) {
    open();
    const QPointF point(0.25, 0.75);
    const auto changes = applied([&](QSCameraUtil& util) { util.setFocusMode(1, point); });
    // Setting the point and setting the mode are two records, and their order is part of what is
    // compared: point first, mode second.
    EXPECT_EQ(changes, std::vector<CameraSettingChange>({
                           {CameraSetting::Focus, std::nullopt, point, CameraPosition::Back},
                           {CameraSetting::Focus, 1, std::nullopt, CameraPosition::Back},
                       }));
    EXPECT_EQ(delegate_.focusPoints(), std::vector<QPointF>{point});
    EXPECT_TRUE(traced("Set Focus POI : (0.250000, 0.750000)"));
    EXPECT_TRUE(traced("Changed focus mode: 1"));
    // The delegate is called on a thread other than the one that runs the test, so a delegate must
    // not assume it is on the caller's thread.
    EXPECT_FALSE(delegate_.reportedOn(QThread::currentThread()));
}

TEST_F(CameraSettings, ExposurePointIsSetBeforeTheModeWithoutTellingTheDelegate) {
    open();
    const QPointF point(0.6, 0.4);
    const auto changes = applied([&](QSCameraUtil& util) { util.setExposureMode(2, point); });
    EXPECT_EQ(changes, std::vector<CameraSettingChange>({
                           {CameraSetting::Exposure, std::nullopt, point, CameraPosition::Back},
                           {CameraSetting::Exposure, 2, std::nullopt, CameraPosition::Back},
                       }));
    EXPECT_TRUE(delegate_.focusPoints().empty());
    EXPECT_TRUE(traced("Set Exposure POI : (0.600000, 0.400000)"));
}

TEST_F(CameraSettings, WithoutPointsOfInterestOnlyTheModesAreSet) {
    CameraFaults faults;
    faults.noPointOfInterest = true;
    open(faults);
    const auto changes = applied([](QSCameraUtil& util) {
        util.setFocusMode(1, QPointF(0.3, 0.3));
        util.setExposureMode(2, QPointF(0.3, 0.3));
    });
    EXPECT_EQ(changes, std::vector<CameraSettingChange>({
                           {CameraSetting::Focus, 1, std::nullopt, CameraPosition::Back},
                           {CameraSetting::Exposure, 2, std::nullopt, CameraPosition::Back},
                       }));
    EXPECT_TRUE(delegate_.focusPoints().empty());
}

TEST_F(CameraSettings, APointOutsideTheCameraIsNotPassedOn) {
    open();
    const auto changes = applied([](QSCameraUtil& util) {
        // Both coordinates have to lie within 0 to 1. Here x = 1.2 and y = -0.1 fall outside, so
        // the point is dropped and the mode alone is applied.
        util.setFocusMode(1, QPointF(1.2, 0.5));
        util.setExposureMode(2, QPointF(0.5, -0.1));
    });
    EXPECT_EQ(changes, std::vector<CameraSettingChange>({
                           {CameraSetting::Focus, 1, std::nullopt, CameraPosition::Back},
                           {CameraSetting::Exposure, 2, std::nullopt, CameraPosition::Back},
                       }));
    EXPECT_TRUE(delegate_.focusPoints().empty());
}

TEST_F(CameraSettings, UnsupportedFocusModeWithAPointChangesNothing) {
    CameraFaults faults;
    faults.unsupportedModes.insert({CameraSetting::Focus, 1});
    open(faults);
    const auto changes = applied([](QSCameraUtil& util) { util.setFocusMode(1, QPointF(0.3, 0.3)); });
    // No point record either: support for the mode decides before the point is set, so a refused
    // request leaves the camera untouched.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(delegate_.focusPoints().empty());
    EXPECT_TRUE(traced("Cannot support Focus Mode:1"));
}

TEST(CameraOrientation, PictureOrientationFollowsTheDeviceCameraAndMirror) {
    // Rows: device orientation 1 to 4; columns: back, front, back mirrored, front mirrored.
    const int expected[4][4] = {{3, 6, 6, 3}, {2, 7, 7, 2}, {0, 5, 4, 1}, {1, 4, 5, 0}};
    for (int device = 1; device <= 4; ++device) {
        for (int column = 0; column < 4; ++column) {
            // Odd columns are the front camera and the last two are mirrored, so column 3 is both.
            // Device 3, front, unmirrored reads expected[2][1], which is 5.
            const bool front = column % 2 == 1;
            const bool mirror = column >= 2;
            EXPECT_EQ(QSCameraUtil::imageOrientation(device, front, mirror), expected[device - 1][column])
                << "device " << device << " front " << front << " mirror " << mirror;
        }
    }
    // Device values just outside 1 to 4 answer 0 here, for the mirrored front and the plain back
    // camera alike.
    EXPECT_EQ(QSCameraUtil::imageOrientation(0, true, true), 0);
    EXPECT_EQ(QSCameraUtil::imageOrientation(5, false, false), 0);
    // In the back column 3 belongs to device orientation 1 alone, so that is the orientation the
    // call works from here.
    EXPECT_EQ(QSCameraUtil::currentImageOrientationUsingFrontCamera(false, false), 3);
}

}  // namespace
