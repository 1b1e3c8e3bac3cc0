#pragma once

#include <QPointF>
#include <utility>
#include <vector>

namespace platform {

class Window;

// Sends real Qt input events (mouse, wheel, multi-finger touch) to a window's widget, at points
// of the window, so that every layer from the widget to the recognisers is in the path: what
// tests use to drive screens as a user would. Works headless. The buttons and modifiers are the
// desktop's (MouseFingers): left one finger, right or middle two, Ctrl+wheel pinch, Shift+wheel turn.
//
//   TouchSimulator mouse(window);
//   mouse.tap({160, 284});
//   mouse.drag({{100, 100}, {200, 100}, {200, 200}, {100, 100}});   // press, 100 moves, release
//   mouse.drag({{160, 300}, {160, 200}}, 100, Qt::RightButton);       // two-finger pan
//   mouse.wheel({160, 284}, 1, Qt::ControlModifier);                  // pinch out one step
//   mouse.touchBegin({{110, 200}, {210, 200}});                       // two real fingers
class TouchSimulator {
public:
    explicit TouchSimulator(Window& window) : window_(window) {}

    void press(const QPointF& windowPoint, Qt::MouseButton button = Qt::LeftButton);
    void moveTo(const QPointF& windowPoint, Qt::MouseButton held = Qt::LeftButton);
    void release(const QPointF& windowPoint, Qt::MouseButton button = Qt::LeftButton);
    void tap(const QPointF& windowPoint);
    // A press at the path's first point, `moves` moves spread evenly along it and a release at
    // its last point.
    void drag(const std::vector<QPointF>& path, int moves = 100, Qt::MouseButton button = Qt::LeftButton);
    void wheel(const QPointF& windowPoint, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The same at a pixel of the widget, whatever the window shows there.
    void mouseAtWidget(int type, const QPoint& widgetPoint, Qt::MouseButton button, Qt::MouseButtons held);
    void tapAtWidget(const QPoint& widgetPoint);

    // Finger i of the list is touch point i.
    void touchBegin(const std::vector<QPointF>& fingers);
    void touchMove(const std::vector<QPointF>& fingers);
    void touchEnd(const std::vector<QPointF>& fingers);

    // Points along a path at even steps, starting after its first point and ending on its last.
    static std::vector<QPointF> stepsAlong(const std::vector<QPointF>& path, int steps);

private:
    void touch(int type, int state, const std::vector<QPointF>& fingers);

    Window& window_;
};

}  // namespace platform
