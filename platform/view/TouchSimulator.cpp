#include "platform/view/TouchSimulator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>

#include "platform/view/Window.h"
#include "platform/view/WindowWidget.h"

namespace platform {

namespace {
// Kept for the life of the process: a device destroyed at exit, after the application object,
// crashes in Qt's device registry.
const QPointingDevice* touchScreen() {
    static const QPointingDevice* device =
        new QPointingDevice("simulated touch screen", 0x7001, QInputDevice::DeviceType::TouchScreen,
                            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    return device;
}
}  // namespace

void TouchSimulator::mouse(int type, const QPointF& windowPoint, bool held) {
    QWidget* viewport = window_.widget()->viewport();
    const QPointF local = window_.widgetPoint(windowPoint);
    QMouseEvent event(QEvent::Type(type), local, viewport->mapToGlobal(local), Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void TouchSimulator::press(const QPointF& p) { mouse(QEvent::MouseButtonPress, p, true); }
void TouchSimulator::moveTo(const QPointF& p) { mouse(QEvent::MouseMove, p, true); }
void TouchSimulator::release(const QPointF& p) { mouse(QEvent::MouseButtonRelease, p, false); }

void TouchSimulator::tap(const QPointF& p) {
    press(p);
    release(p);
}

void TouchSimulator::wheel(const QPointF& windowPoint, int steps, bool ctrl) {
    QWidget* viewport = window_.widget()->viewport();
    const QPointF local = window_.widgetPoint(windowPoint);
    QWheelEvent event(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void TouchSimulator::touch(int type, int state, const std::vector<QPointF>& fingers) {
    QWidget* viewport = window_.widget()->viewport();
    QList<QEventPoint> points;
    int id = 0;
    for (const QPointF& finger : fingers) {
        const QPointF local = window_.widgetPoint(finger);
        points.push_back(QEventPoint(id++, QEventPoint::State(state), local, viewport->mapToGlobal(local)));
    }
    QTouchEvent event(QEvent::Type(type), touchScreen(), Qt::NoModifier, points);
    QApplication::sendEvent(viewport, &event);
}

void TouchSimulator::touchBegin(const std::vector<QPointF>& f) { touch(QEvent::TouchBegin, QEventPoint::Pressed, f); }
void TouchSimulator::touchMove(const std::vector<QPointF>& f) { touch(QEvent::TouchUpdate, QEventPoint::Updated, f); }
void TouchSimulator::touchEnd(const std::vector<QPointF>& f) { touch(QEvent::TouchEnd, QEventPoint::Released, f); }

}  // namespace platform
