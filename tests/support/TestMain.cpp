#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/AppPaths.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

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
    platform::AppPaths::setDocuments(root + "/Documents");
    platform::AppPaths::setPhotoLibrary(root + "/Pictures");
    QDir().mkpath(root + "/Documents");
    platform::UserDefaults::setStandard(std::make_shared<platform::UserDefaults>(root + "/settings.ini"));
    if (qEnvironmentVariableIsEmpty("MX_TRACE")) platform::Trace::setQuiet(true);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
