/*
 * Gives a guide test a key window for a named device, with time that moves when the test says so.
 * useDevice() sets the global device profile and clock, then builds the window and the chain of
 * settings objects on top of them. Tests drive the screen with tap() and advance(), and read the
 * trace lines gathered after captureTraces(). TearDown() takes the window down first and then puts
 * the globals back for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/view/Window.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/ScopedAnalyticsEndpoint.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// A key window on a chosen device with the stepped clock, settings of its own and touches
// delivered through the window's dispatcher.
class GuideScreenFixture : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them.
    ScopedAnalyticsEndpoint analyticsEndpoint_;

    void SetUp() override { useDevice("phone5"); }

    // The window and its deferred deletions go while the clock is still stepped and the device
    // still set. The trace sink captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override {
        window.reset();
        settleDeletions();
        platform::Trace::setSink({});
        platform::Clock::shared().setStepped(false);
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        QSDeviceInfo::resetTabletAnswerForTesting();
    }

    // The order matters: the old window goes before the profile changes, and the new profile must
    // be current before the window is sized and isPad() is asked. The cached tablet answer is
    // reset in between, or it could still describe the previous device.
    void useDevice(const char* name) {
        window.reset();
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
        QSDeviceInfo::resetTabletAnswerForTesting();
        platform::Clock::shared().setStepped(true);
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        defaults = std::make_unique<platform::UserDefaults>(dir.file(QString("settings-%1.ini").arg(name)));
        files = std::make_unique<QSFileManager>(dir.path(), *defaults);
        settings = std::make_unique<MXProperty>(*files, QSDeviceInfo::isPad());
    }

    double width() const { return window->bounds().width(); }
    double height() const { return window->bounds().height(); }

    void tap(const QPointF& point) {
        window->touches().begin(1, point);
        window->touches().end(1, point);
    }

    // Due timers run first, then the queue is drained so that work they posted is done before the
    // caller checks.
    void advance(double seconds) {
        platform::Clock::shared().advance(seconds);
        drainMainQueue(5);
    }

    // Runs the deleteLater of views taken off the window.
    static void settleDeletions() {
        // Qt holds deferred deletes back from ordinary event processing, so they are sent by their
        // event type. The drain afterwards runs whatever the destructors queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drainMainQueue(5);
    }

    void captureTraces() {
        platform::Trace::setSink([this](const std::string& line) { traces.push_back(line); });
    }

    int countTraces(const std::string& text) const {
        int count = 0;
        // Adds one for a line that holds the text, however often it occurs in that line.
        for (const std::string& line : traces) count += line.find(text) != std::string::npos;
        return count;
    }

    TempDir dir;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<QSFileManager> files;
    std::unique_ptr<MXProperty> settings;
    std::vector<std::string> traces;
};

}  // namespace testing_support
