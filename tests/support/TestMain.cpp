#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/UserDefaults.h"
#include "tests/support/ProcessState.h"

// Every test binary runs inside a QApplication on the offscreen platform, with its own
// Documents folder, settings file and runtime folders, so tests never touch the user's files.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    const QString root = scratch.path();
    QDir().mkpath(root + "/runtime");
    QDir().mkpath(root + "/cache");
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());

    QApplication application(argc, argv);
    QApplication::setApplicationName("clonecam-tests");
    platform::UserDefaults::setStandard(std::make_shared<platform::UserDefaults>(root + "/settings.ini"));

    ::testing::InitGoogleTest(&argc, argv);
    // Whatever a test changes for the whole process is put back before the next one starts.
    ::testing::UnitTest::GetInstance()->listeners().Append(new testing_support::ProcessState(root));
    return RUN_ALL_TESTS();
}
