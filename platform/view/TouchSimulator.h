#pragma once

#include <QPointF>
#include <utility>
#include <vector>

namespace platform {

class Window;

// Sends real Qt input events (mouse, wheel, multi-finger touch) to a window's widget, at points
// of the window: what tests use to drive screens as a user would. Works headless.
//
//   TouchSimulator finger(window);
//   finger.tap({160, 284});
//   finger.press({100, 100}); finger.moveTo({140, 100}); finger.release({140, 100});
//   finger.wheel({160, 284}, 1);                    // pinch out one step
//   finger.touchBegin({{110, 200}, {210, 200}});    // two fingers
//   finger.touchMove({{90, 200}, {230, 200}});
//   finger.touchEnd({{90, 200}, {230, 200}});
class TouchSimulator {
public:
    explicit TouchSimulator(Window& window) : window_(window) {}

    void press(const QPointF& windowPoint);
    void moveTo(const QPointF& windowPoint);
    void release(const QPointF& windowPoint);
    void tap(const QPointF& windowPoint);
    void wheel(const QPointF& windowPoint, int steps, bool ctrl = false);

    // Finger i of the list is touch point i.
    void touchBegin(const std::vector<QPointF>& fingers);
    void touchMove(const std::vector<QPointF>& fingers);
    void touchEnd(const std::vector<QPointF>& fingers);

private:
    void mouse(int type, const QPointF& windowPoint, bool held);
    void touch(int type, int state, const std::vector<QPointF>& fingers);

    Window& window_;
};

}  // namespace platform
