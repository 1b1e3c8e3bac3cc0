/*
 * Checks what QSDeviceInfo answers for a model string and for a named device profile. The model
 * cases call a static lookup and need no set-up. The profile cases switch the process-wide current
 * profile, ask QSDeviceInfo, and then put the default back. That profile outlives a test, so
 * whoever switches it must restore it before the next test runs, and the tablet answer is reset
 * along with it wherever isPad() is asked.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "foundation/QSDeviceInfo.h"

namespace {

struct ModelCase {
    const char* model;
    double width;
    double height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModelCase. The quotes keep the empty model visible in a failure message.
void PrintTo(const ModelCase& c, std::ostream* out) { *out << '"' << c.model << '"'; }

class CameraResolutionTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(CameraResolutionTest, FollowsTheModelTable) {
    const ModelCase& c = GetParam();
    EXPECT_EQ(QSDeviceInfo::cameraResolutionForModel(c.model), QSizeF(c.width, c.height)) << c.model;
}

// A lookup that read one digit would take iPhone11,2 for generation 1 and answer 1200 x 1600
// instead of 2448 x 3264. The 0 x 0 rows are answers for known models; a string that matches no
// family, such as x86_64, gets 2448 x 3264.
INSTANTIATE_TEST_SUITE_P(Models, CameraResolutionTest,
                         ::testing::Values(ModelCase{"iPhone1,2", 1200, 1600}, ModelCase{"iPhone2,1", 1536, 2048},
                                           ModelCase{"iPhone3,1", 1936, 2580}, ModelCase{"iPhone5,2", 2448, 3264},
                                           ModelCase{"iPhone10,3", 2448, 3264},
                                           // whole generation numbers, not their last digit
                                           ModelCase{"iPhone11,2", 2448, 3264}, ModelCase{"iPhone13,1", 2448, 3264},
                                           ModelCase{"iPod2,1", 0, 0}, ModelCase{"iPod4,1", 720, 960},
                                           ModelCase{"iPod5,1", 1936, 2580}, ModelCase{"iPad1,1", 0, 0},
                                           ModelCase{"iPad3,4", 1936, 2580}, ModelCase{"iPad11,1", 1936, 2580},
                                           ModelCase{"x86_64", 2448, 3264}, ModelCase{"Android1,1", 2448, 3264},
                                           // short or empty first parts read as unlisted models
                                           ModelCase{",1", 2448, 3264}, ModelCase{"ab,1", 2448, 3264},
                                           ModelCase{"", 2448, 3264}));

struct ProfileCase {
    const char* name;
    bool pad;
    bool retina;
    bool iphone5;
    double width;
    double height;
    double photoWidth;
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

class DeviceProfileTest : public ::testing::TestWithParam<ProfileCase> {
protected:
    // Runs even when an ASSERT ends the test body early. The profile goes back first, so that a
    // tablet answer worked out after the reset comes from the default.
    void TearDown() override {
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        QSDeviceInfo::resetTabletAnswerForTesting();
    }
};

TEST_P(DeviceProfileTest, AnswersForEachProfile) {
    const ProfileCase& c = GetParam();
    const platform::DeviceProfile* profile = platform::DeviceProfile::named(c.name);
    ASSERT_NE(profile, nullptr);
    platform::DeviceProfile::setCurrent(*profile);
    QSDeviceInfo::resetTabletAnswerForTesting();
    // Asked before an instance exists and compared again below, so making a QSDeviceInfo must not
    // change the answer.
    const bool padBefore = QSDeviceInfo::isPad();
    QSDeviceInfo info(*profile);
    EXPECT_EQ(QSDeviceInfo::isPad(), c.pad);
    EXPECT_EQ(padBefore, QSDeviceInfo::isPad());
    EXPECT_EQ(QSDeviceInfo::isRetina(), c.retina);
    EXPECT_EQ(QSDeviceInfo::isIphone5(), c.iphone5);
    // The frame does not grow with the retina flag: phone and phone-retina both expect 320 x 480.
    EXPECT_EQ(info.getWinFrame(), QRectF(0, 0, c.width, c.height));
    EXPECT_EQ(info.getWinSize(), QSizeF(c.width, c.height));
    EXPECT_EQ(info.getCameraResolution().width(), c.photoWidth);
    EXPECT_GE(QSDeviceInfo::getSystemVersion().toDouble(), 6.0);
    EXPECT_GT(QSDeviceInfo::getRAMSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, DeviceProfileTest,
                         ::testing::Values(ProfileCase{"phone", false, false, false, 320, 480, 1536},
                                           ProfileCase{"phone-retina", false, true, false, 320, 480, 2448},
                                           ProfileCase{"phone5", false, true, true, 320, 568, 2448},
                                           ProfileCase{"pad", true, true, false, 768, 1024, 1936}));

TEST(DeviceProfileChoice, CommandLineOptionPicksTheProfile) {
    EXPECT_TRUE(platform::DeviceProfile::chooseFromArguments({"app", "--device", "pad"}));
    EXPECT_EQ(platform::DeviceProfile::current().name, "pad");
    EXPECT_TRUE(platform::DeviceProfile::chooseFromArguments({"app", "--device=phone"}));
    EXPECT_EQ(platform::DeviceProfile::current().name, "phone");
    QString error;
    // An unknown name returns false, is named in the error text and leaves the earlier choice,
    // phone, in force.
    EXPECT_FALSE(platform::DeviceProfile::chooseFromArguments({"app", "--device", "toaster"}, &error));
    EXPECT_TRUE(error.contains("toaster"));
    EXPECT_EQ(platform::DeviceProfile::current().name, "phone");
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
}

TEST(DeviceMemory, SizesAbove4GiBAreNotCutTo32Bits) {
    platform::DeviceProfile large = platform::DeviceProfile::defaultProfile();
    // The ull suffix keeps the product in 64 bits. 6 GiB is 6442450944; cut to 32 bits it would
    // read 2147483648.
    large.memoryBytes = 6ull * 1024 * 1024 * 1024;
    platform::DeviceProfile::setCurrent(large);
    EXPECT_EQ(QSDeviceInfo::getRAMSize(), 6ull * 1024 * 1024 * 1024);
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
}

// An instance keeps the frame of the profile it was made with; the shared one is the screen of
// the process's profile (fixed while the application runs; tests switch it).
TEST(DeviceFrame, IsTakenWhenTheInstanceIsMadeAndTheSharedOneIsTheProcessScreen) {
    const platform::DeviceProfile* pad = platform::DeviceProfile::named("pad");
    ASSERT_NE(pad, nullptr);
    QSDeviceInfo& shared = QSDeviceInfo::sharedInstance();
    EXPECT_EQ(&shared, &QSDeviceInfo::sharedInstance());
    const QSDeviceInfo made(platform::DeviceProfile::defaultProfile());
    // Holds only while the default profile is current, so it relies on earlier tests having
    // restored it.
    EXPECT_EQ(shared.getWinFrame(), platform::DeviceProfile::defaultProfile().screenBounds());
    platform::DeviceProfile::setCurrent(*pad);
    EXPECT_EQ(made.getWinFrame(), platform::DeviceProfile::defaultProfile().screenBounds());
    EXPECT_EQ(QSDeviceInfo::sharedInstance().getWinFrame(), QRectF(0, 0, 768, 1024));
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
}

}  // namespace
