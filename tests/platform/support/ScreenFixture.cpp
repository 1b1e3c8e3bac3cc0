#include "tests/platform/support/ScreenFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/Clock.h"
#include "platform/view/WindowWidget.h"

namespace testing_support {

void ScreenFixture::SetUp() {
    platform::Clock::shared().setStepped(true);
    useProfile("phone5");
}

void ScreenFixture::TearDown() {
    // Screens released with deleteLater go now, while what they report to still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.reset();
}

void ScreenFixture::useProfile(const QString& name) {
    window.reset();
    const platform::DeviceProfile* profile = platform::DeviceProfile::named(name);
    ASSERT_NE(profile, nullptr) << name.toStdString();
    platform::DeviceProfile::setCurrent(*profile);
    window = std::make_unique<platform::Window>(*profile);
    window->makeKey();
}

static void sendMouse(platform::Window* window, QEvent::Type type, const QPointF& at, Qt::MouseButtons held) {
    QWidget* viewport = window->widget()->viewport();
    const QPointF local = window->widgetPoint(at);
    QMouseEvent event(type, local, viewport->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void ScreenFixture::press(const QPointF& p) { sendMouse(window.get(), QEvent::MouseButtonPress, p, Qt::LeftButton); }
void ScreenFixture::moveTo(const QPointF& p) { sendMouse(window.get(), QEvent::MouseMove, p, Qt::LeftButton); }
void ScreenFixture::release(const QPointF& p) { sendMouse(window.get(), QEvent::MouseButtonRelease, p, Qt::NoButton); }

void ScreenFixture::tap(const QPointF& p) {
    press(p);
    release(p);
}

void ScreenFixture::wheel(const QPointF& p, int steps, bool ctrl) {
    QWidget* viewport = window->widget()->viewport();
    const QPointF local = window->widgetPoint(p);
    QWheelEvent event(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void ScreenFixture::advance(double seconds) { platform::Clock::shared().advance(seconds); }

QColor ScreenFixture::pixelAt(const QImage& image, const QPointF& p) const {
    const double scale = image.width() / window->bounds().width();
    return image.pixelColor(int(p.x() * scale), int(p.y() * scale));
}

}  // namespace testing_support
