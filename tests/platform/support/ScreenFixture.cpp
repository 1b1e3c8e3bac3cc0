/*
 * Gives screen tests their window and passes their input on to a touch simulator. SetUp puts the
 * shared clock in stepped mode and lets useProfile build the window; a test may call useProfile
 * again to get a new window on another device. Each input call makes a simulator for whatever
 * window is current.
 */
#include "tests/platform/support/ScreenFixture.h"

#include <QApplication>

#include "platform/Clock.h"
#include "platform/view/TouchSimulator.h"

namespace testing_support {

void ScreenFixture::SetUp() {
    platform::Clock::shared().setStepped(true);
    useProfile("phone5");
}

void ScreenFixture::TearDown() {
    // Screens released with deleteLater go now, while what they report to still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.reset();
    // The current profile is shared by the whole process, so it is put back for the next test.
    platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
}

void ScreenFixture::useProfile(const QString& name) {
    // The old window goes before the current profile changes, so the two are not mixed.
    window.reset();
    const platform::DeviceProfile* profile = platform::DeviceProfile::named(name);
    // An unknown name returns here, with no window and the current profile unchanged.
    ASSERT_NE(profile, nullptr) << name.toStdString();
    platform::DeviceProfile::setCurrent(*profile);
    window = std::make_unique<platform::Window>(*profile);
    window->makeKey();
}

void ScreenFixture::press(const QPointF& p) { platform::TouchSimulator(*window).press(p); }
void ScreenFixture::moveTo(const QPointF& p) { platform::TouchSimulator(*window).moveTo(p); }
void ScreenFixture::release(const QPointF& p) { platform::TouchSimulator(*window).release(p); }
void ScreenFixture::tap(const QPointF& p) { platform::TouchSimulator(*window).tap(p); }
void ScreenFixture::wheel(const QPointF& p, int steps, Qt::KeyboardModifiers modifiers) {
    platform::TouchSimulator(*window).wheel(p, steps, modifiers);
}
void ScreenFixture::drag(const std::vector<QPointF>& path, int moves, Qt::MouseButton button) {
    platform::TouchSimulator(*window).drag(path, moves, button);
}

void ScreenFixture::advance(double seconds) { platform::Clock::shared().advance(seconds); }

QColor ScreenFixture::pixelAt(const QImage& image, const QPointF& p) const {
    // The width alone gives the scale for both axes: a 640 pixel image of a 320 unit window has
    // scale 2, so (160, 284) reads pixel (320, 568).
    const double scale = image.width() / window->bounds().width();
    return image.pixelColor(int(p.x() * scale), int(p.y() * scale));
}

}  // namespace testing_support
