#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>

#include "app/AppOptions.h"
#include "platform/DeviceProfile.h"

namespace {

class AppOptionsTest : public ::testing::Test {
protected:
    void TearDown() override { platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile()); }
};

TEST_F(AppOptionsTest, DeviceAndCameraComeFromTheCommandLine) {
    struct Case {
        QStringList arguments;
        bool accepted;
        const char* device;
        const char* camera;
    };
    const Case cases[] = {
        {{"clonecam"}, true, "phone5", "sample"},
        {{"clonecam", "--device", "pad", "--camera", "system"}, true, "pad", "system"},
        {{"clonecam", "--camera=/home/me/frames", "--device=phone"}, true, "phone", "/home/me/frames"},
        {{"clonecam", "--camera"}, false, nullptr, nullptr},
        {{"clonecam", "--camera", "--device", "pad"}, false, nullptr, nullptr},
        {{"clonecam", "--camera="}, false, nullptr, nullptr},
        {{"clonecam", "--device", "watch"}, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        qApp->setProperty(AppOptions::kCameraSourceProperty, QVariant());
        QString error;
        EXPECT_EQ(AppOptions::apply(c.arguments, &error), c.accepted) << c.arguments.join(' ').toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(platform::DeviceProfile::current().name, c.device);
        EXPECT_EQ(qApp->property(AppOptions::kCameraSourceProperty).toString(), c.camera);
    }
}

}  // namespace
