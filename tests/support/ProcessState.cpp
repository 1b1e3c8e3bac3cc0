/*
 * Resets process-wide platform state when a test ends, then runs the restorers that other layers
 * registered. The constructor points the Documents and photo paths below the scratch root and
 * remembers the trace setting, so the same values can be put back each time.
 */
#include "tests/support/ProcessState.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/camera/CameraSource.h"
#include "platform/controller/ApplicationState.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/movie/MoviePlayerViewController.h"
#include "platform/securestore/SecureStore.h"
#include "platform/web/WebView.h"

namespace testing_support {
namespace {
// The list is a function-local static, built on first use, because restorers are added by static
// initialisers in other source files, whose order relative to this one is not fixed.
std::vector<std::function<void()>>& restorers() {
    static std::vector<std::function<void()>> registered;
    return registered;
}
}  // namespace

ProcessState::ProcessState(const QString& root)
    : documents_(root + "/Documents"),
      photoLibrary_(root + "/Pictures"),
      quiet_(qEnvironmentVariableIsEmpty("MX_TRACE")) {
    platform::AppPaths::setDocuments(documents_);
    platform::AppPaths::setPhotoLibrary(photoLibrary_);
    QDir().mkpath(documents_);
    platform::Trace::setQuiet(quiet_);
}

void ProcessState::addRestorer(std::function<void()> restore) { restorers().push_back(std::move(restore)); }

void ProcessState::OnTestEnd(const ::testing::TestInfo&) {
    // Views and controllers the test let go of are deleted now, not in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Clock::shared().setStepped(false);
    platform::ApplicationState::shared().set(platform::ApplicationState::State::Active);
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
    platform::Trace::setSink({});
    platform::Trace::setQuiet(quiet_);
    platform::AtomicFile::setFaultInjector({});
    platform::DesktopServices::setHandler({});
    platform::WebView::setFactory({});
    platform::MoviePlayerViewController::setPlaybackFactory({});
    platform::SecureStore::setShared(nullptr);
    platform::CameraSource::setChoice({});
    platform::CameraSource::setFactoryForTesting({});
    platform::CameraSource::setSystemCameraProbeForTesting({});

    // The store must be emptied before the restorers run, since one of them may reload values from
    // it.
    platform::UserDefaults::standard().removeAll();
    platform::AppPaths::setDocuments(documents_);
    platform::AppPaths::setPhotoLibrary(photoLibrary_);
    platform::AppPaths::setResources(QString());
    emptyFolder(documents_);
    emptyFolder(photoLibrary_);
    // Runs last, in order of registration, so a restorer can rely on the device profile, settings
    // and folders being back already.
    for (const auto& restore : restorers()) restore();
}

void ProcessState::emptyFolder(const QString& path) {
    QDir folder(path);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as a link; recursing into it would delete files outside
        // the scratch folder.
        if (entry.isDir() && !entry.isSymLink()) {
            QDir(entry.filePath()).removeRecursively();
        } else {
            QFile::remove(entry.filePath());
        }
    }
}

}  // namespace testing_support
