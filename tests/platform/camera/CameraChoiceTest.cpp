/*
 * Checks how the camera option on a command line becomes a CameraChoice, and how CameraSource
 * turns that choice into a capture session. CameraChoice::fromArguments() fills an object of the
 * caller, while CameraSource keeps its choice and its camera probe in static state. The tests
 * replace the probe with a fixed answer, so the results do not depend on the cameras of the
 * machine.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraChoice.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/CaptureSession.h"
#include "tests/support/TempDir.h"

using platform::CameraChoice;
using platform::CameraSource;
using Kind = platform::CameraChoice::Kind;

namespace {

TEST(CameraChoice, ReadsTheCameraOptionInBothForms) {
    testing_support::TempDir folder;
    struct Case {
        QStringList arguments;
        Kind kind;
        QString folder;
    };
    const Case cases[] = {
        {{"app"}, Kind::Automatic, {}},
        {{"app", "--device", "pad"}, Kind::Automatic, {}},
        {{"app", "--camera", "sample"}, Kind::Sample, {}},
        {{"app", "--camera=system"}, Kind::System, {}},
        {{"app", "--camera", folder.path()}, Kind::Folder, folder.path()},
        {{"app", "--camera=" + folder.path(), "--device", "pad"}, Kind::Folder, folder.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        CameraChoice choice;
        QString error;
        ASSERT_TRUE(CameraChoice::fromArguments(c.arguments, &choice, &error)) << error.toStdString();
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.folder, c.folder);
    }
}

TEST(CameraChoice, RefusesAMissingValueOrAFolderThatIsNotThere) {
    // Three ways to be refused: nothing follows the option, nothing follows the equals sign, or
    // the folder does not exist.
    const QStringList bad[] = {{"app", "--camera"}, {"app", "--camera="}, {"app", "--camera", "/no/such/folder"}};
    for (const QStringList& arguments : bad) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        CameraChoice choice;
        // Set beforehand so that a refused call that still wrote to its output would show.
        choice.kind = Kind::Sample;
        QString error;
        EXPECT_FALSE(CameraChoice::fromArguments(arguments, &choice, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(choice.kind, Kind::Sample) << "a refused option changes nothing";
    }
}

class CameraSourceChoice : public ::testing::Test {
protected:
    // Choice and probe belong to CameraSource and outlast the fixture, so without this reset one
    // test would steer the next.
    ~CameraSourceChoice() override {
        CameraSource::setChoice({});
        CameraSource::setSystemCameraProbeForTesting({});
    }
};

TEST_F(CameraSourceChoice, AutomaticTakesARealCameraWhenOneIsFoundAndTheSampleOtherwise) {
    CameraSource::setSystemCameraProbeForTesting([] { return true; });
    EXPECT_EQ(CameraSource::resolvedChoice().kind, Kind::System);
    CameraSource::setSystemCameraProbeForTesting([] { return false; });
    EXPECT_EQ(CameraSource::resolvedChoice().kind, Kind::Sample);
}

TEST_F(CameraSourceChoice, AForcedCameraIsKeptWhateverIsFound) {
    CameraSource::setSystemCameraProbeForTesting([] { return true; });
    // The forced sample wins over a probe that reports a camera; further down, a forced system
    // camera wins over a probe that finds none.
    ASSERT_TRUE(CameraSource::chooseFromArguments({"app", "--camera", "sample"}));
    EXPECT_EQ(CameraSource::resolvedChoice().kind, Kind::Sample);

    CameraSource::setSystemCameraProbeForTesting([] { return false; });
    ASSERT_TRUE(CameraSource::chooseFromArguments({"app", "--camera", "system"}));
    EXPECT_EQ(CameraSource::resolvedChoice().kind, Kind::System);

    QString error;
    EXPECT_FALSE(CameraSource::chooseFromArguments({"app", "--camera"}, &error));
    // The refused arguments leave the stored choice from the call before in place.
    EXPECT_EQ(CameraSource::choice().kind, Kind::System);
}

TEST_F(CameraSourceChoice, TheFactoryMakesASessionOfTheChosenKind) {
    testing_support::TempDir folder;
    CameraSource::setSystemCameraProbeForTesting([] { return false; });
    // sessionFactory() returns a callable and the second pair of parentheses makes the session, a
    // temporary that lives until the end of the statement.
    EXPECT_EQ(CameraSource::sessionFactory()()->backendName(), "sample");
    ASSERT_TRUE(CameraSource::chooseFromArguments({"app", "--camera", folder.path()}));
    EXPECT_EQ(CameraSource::sessionFactory()()->backendName(), "folder");
}

}  // namespace
