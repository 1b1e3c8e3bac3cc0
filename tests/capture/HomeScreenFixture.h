/*
 * Puts a home screen on the test window and records the URLs it tries to open. SetUp has to run
 * before open(), which hangs the controllers on the base fixture's window. open() picks the device
 * first, then builds the screen from the inside out and lets a moment pass; until then home,
 * navigation and container are null.
 */
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QUrl>
#include <vector>

#include "capture/ViewController.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/ScopedAnalyticsEndpoint.h"

namespace testing_support {

// The home screen as the application holds it: in a navigation controller inside the
// side-panel container, on a chosen device, with addresses recorded instead of opened.
class HomeScreenFixture : public ScreenFixture {
public:
    // How this start relates to earlier ones; the settings store reads it once per process.
    enum class Launch { Again, First, Updated };

protected:
    ScopedAnalyticsEndpoint analyticsEndpoint_;

    void SetUp() override {
        ScreenFixture::SetUp();
        // Both handlers capture this fixture, so they must not outlive it; TearDown replaces them.
        // Opening succeeds for whatever URL comes, while the second handler says yes only to
        // schemes in openableSchemes, which starts empty.
        platform::DesktopServices::setHandler(
            [this](const QUrl& url) {
                opened.push_back(url);
                return true;
            },
            [this](const QUrl& url) { return openableSchemes.contains(url.scheme()); });
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        platform::DesktopServices::setHandler({});
    }

    void open(const QString& profile, Launch launch = Launch::Again) {
        // A first launch leaves the stored version untouched. It is written before the controller
        // is built, so the new screen already finds it.
        if (launch != Launch::First) {
            QSFileManager::sharedManager().setPropertyFloat(launch == Launch::Again ? 2.3f : 2.2f, "PROPERTY_KEY_VERSION");
        }
        useProfile(profile);
        QSDeviceInfo::resetTabletAnswerForTesting();
        home = new ViewController(platform::LayoutLoader::nameForIdiom("ViewController"));
        navigation = new platform::NavigationController(home);
        container = new platform::SidePanelController(navigation);
        window->setRootViewController(container);
        advance(0.1);
    }
    QPointF centreOf(platform::View* v) const { return v->superview()->convertPointTo(v->center(), nullptr); }
    // Objects passed to deleteLater() go when their DeferredDelete event is delivered; this
    // delivers it without returning to an event loop.
    void settleDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ViewController* home = nullptr;
    platform::NavigationController* navigation = nullptr;
    platform::SidePanelController* container = nullptr;
    std::vector<QUrl> opened;
    QStringList openableSchemes;
};

}  // namespace testing_support
