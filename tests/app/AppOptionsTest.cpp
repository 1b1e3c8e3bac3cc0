/*
 * Feeds argument lists to AppOptions::apply and checks which are accepted and what they set for
 * the device, the camera and the lookup path. Both tests run a table of cases, and since the
 * options end up in process-wide settings, these are reset before each row and again after the
 * test.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/AppOptions.h"
#include "engine/filter/QSImageFilter.h"
#include "platform/DeviceProfile.h"
#include "platform/camera/CameraSource.h"

namespace {

using Kind = platform::CameraChoice::Kind;

class AppOptionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        platform::CameraSource::setChoice({});
        engine::QSImageFilter::setPreferredPath(engine::QSImageFilter::Path::Automatic);
    }
};

TEST_F(AppOptionsTest, DeviceAndCameraComeFromTheCommandLine) {
    // A folder that exists on the machine running the test, so the row that names it as camera is
    // accepted, unlike the made-up path further down.
    const QString folder = QDir::tempPath();
    struct Case {
        QStringList arguments;
        bool accepted;
        const char* device;
        Kind camera;
    };
    // Covers both spellings, a value as the next word and a value after an equals sign. The
    // refused rows lack a value, name a missing folder or name an unknown device.
    const Case cases[] = {
        {{"clonecam"}, true, "phone5", Kind::Automatic},
        {{"clonecam", "--device", "pad", "--camera", "system"}, true, "pad", Kind::System},
        {{"clonecam", "--camera", "sample"}, true, "phone5", Kind::Sample},
        {{"clonecam", "--camera=" + folder, "--device=phone"}, true, "phone", Kind::Folder},
        {{"clonecam", "--camera"}, false, nullptr, Kind::Automatic},
        {{"clonecam", "--camera", "/no/such/folder"}, false, nullptr, Kind::Automatic},
        {{"clonecam", "--device", "watch"}, false, nullptr, Kind::Automatic},
    };
    for (const Case& c : cases) {
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        platform::CameraSource::setChoice({});
        QString error;
        EXPECT_EQ(AppOptions::apply(c.arguments, &error), c.accepted) << c.arguments.join(' ').toStdString();
        // Refused rows carry a null device name, so they must leave the loop before the comparison
        // below.
        if (!c.accepted) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(platform::DeviceProfile::current().name, c.device);
        EXPECT_EQ(platform::CameraSource::choice().kind, c.camera) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(AppOptionsTest, LookupPathComesFromTheCommandLine) {
    using Path = engine::QSImageFilter::Path;
    struct Case {
        QStringList arguments;
        bool accepted;
        Path path;
    };
    const Case cases[] = {
        {{"clonecam"}, true, Path::Automatic},
        {{"clonecam", "--lookup", "processor"}, true, Path::Processor},
        {{"clonecam", "--lookup=graphics"}, true, Path::Graphics},
        {{"clonecam", "--lookup", "auto"}, true, Path::Automatic},
        {{"clonecam", "--lookup", "gpu"}, false, Path::Automatic},
        {{"clonecam", "--lookup"}, false, Path::Automatic},
    };
    for (const Case& c : cases) {
        engine::QSImageFilter::setPreferredPath(Path::Automatic);
        QString error;
        EXPECT_EQ(AppOptions::apply(c.arguments, &error), c.accepted) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(error.isEmpty(), c.accepted);
        // Checked for refused rows too: a bad or missing value has to leave the path at Automatic.
        EXPECT_EQ(engine::QSImageFilter::preferredPath(), c.path) << c.arguments.join(' ').toStdString();
    }
}

}  // namespace
