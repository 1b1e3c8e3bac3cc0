/*
 * Builds Qt events by hand and sends them to the viewport of the window's widget, converting
 * window points to widget points on the way. Delivery is synchronous: the handlers have run by the
 * time a call returns, so a test can check the result at once. No buttons or fingers are
 * remembered between calls, so the caller keeps the order press, moves, release, or begin, move,
 * end.
 */
#include "platform/view/TouchSimulator.h"

#include <QApplication>
#include <QLineF>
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
    // One device serves begin, update and end, so Qt sees them as one touch sequence. The last two
    // arguments allow ten fingers and no buttons.
    static const QPointingDevice* device =
        new QPointingDevice("simulated touch screen", 0x7001, QInputDevice::DeviceType::TouchScreen,
                            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    return device;
}
}  // namespace

void TouchSimulator::mouseAtWidget(int type, const QPoint& widgetPoint, Qt::MouseButton button,
                                   Qt::MouseButtons held) {
    QWidget* viewport = window_.widget()->viewport();
    const QPointF local(widgetPoint);
    QMouseEvent event(QEvent::Type(type), local, viewport->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The pressed button is already among the held ones, and in release() it is gone, since Qt reports
// the buttons as they are after the event.
void TouchSimulator::press(const QPointF& p, Qt::MouseButton button) {
    mouseAtWidget(QEvent::MouseButtonPress, window_.widgetPoint(p), button, button);
}

void TouchSimulator::moveTo(const QPointF& p, Qt::MouseButton held) {
    mouseAtWidget(QEvent::MouseMove, window_.widgetPoint(p), Qt::NoButton, held);
}

void TouchSimulator::release(const QPointF& p, Qt::MouseButton button) {
    mouseAtWidget(QEvent::MouseButtonRelease, window_.widgetPoint(p), button, Qt::NoButton);
}

void TouchSimulator::tap(const QPointF& p) {
    press(p);
    release(p);
}

void TouchSimulator::tapAtWidget(const QPoint& widgetPoint) {
    mouseAtWidget(QEvent::MouseButtonPress, widgetPoint, Qt::LeftButton, Qt::LeftButton);
    mouseAtWidget(QEvent::MouseButtonRelease, widgetPoint, Qt::LeftButton, Qt::NoButton);
}

std::vector<QPointF> TouchSimulator::stepsAlong(const std::vector<QPointF>& path, int steps) {
    // Running length at each path point. For (0,0), (10,0), (10,30) it is 0, 10, 40, so four steps
    // fall at 10, 20, 30 and 40: (10,0), (10,10), (10,20), (10,30).
    std::vector<double> lengths{0};
    for (size_t i = 1; i < path.size(); ++i) lengths.push_back(lengths.back() + QLineF(path[i - 1], path[i]).length());
    std::vector<QPointF> points;
    if (path.size() < 2 || steps < 1) return points;
    size_t segment = 1;
    for (int step = 1; step <= steps; ++step) {
        const double along = lengths.back() * step / steps;
        while (segment + 1 < path.size() && lengths[segment] < along) ++segment;
        const double span = lengths[segment] - lengths[segment - 1];
        // A segment between two equal points has no length to divide by; its end is taken.
        const double t = span > 0 ? (along - lengths[segment - 1]) / span : 1;
        points.push_back(path[segment - 1] + (path[segment] - path[segment - 1]) * t);
    }
    return points;
}

void TouchSimulator::drag(const std::vector<QPointF>& path, int moves, Qt::MouseButton button) {
    if (path.empty()) return;
    press(path.front(), button);
    // The last move already reaches the release point. A path of one point gives no moves, just a
    // press and a release.
    for (const QPointF& point : stepsAlong(path, moves)) moveTo(point, button);
    release(path.back(), button);
}

void TouchSimulator::wheel(const QPointF& windowPoint, int steps, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = window_.widget()->viewport();
    const QPointF local = window_.widgetPoint(windowPoint);
    // Qt counts wheel angles in eighths of a degree, so 120 is one step of 15 degrees; -2 steps
    // give -240.
    QWheelEvent event(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void TouchSimulator::touch(int type, int state, const std::vector<QPointF>& fingers) {
    QWidget* viewport = window_.widget()->viewport();
    QList<QEventPoint> points;
    int id = 0;
    // A finger's id is its place in the list, so the order must stay the same from begin to end.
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
