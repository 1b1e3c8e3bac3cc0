#pragma once

#include <QPoint>
#include <QPointF>
#include <vector>

#include "platform/view/TouchDispatcher.h"

namespace platform {

// The desktop mouse as fingers, in one place: the left button is one finger; the right or the
// middle button is two fingers side by side that move together (a two-finger pan); the wheel
// scrolls, with Ctrl it pinches about the pointer and with Shift it turns. Points are window
// points; one button drags at a time.
//
//   MouseFingers mouse(window.touches());
//   mouse.press(Qt::RightButton, {160, 284}); mouse.move({160, 200}); mouse.release(Qt::RightButton, {160, 200});
class MouseFingers {
public:
    static constexpr double kFingerSpread = 5;  // points each side of the pointer
    static constexpr int kOneFinger = -1;
    static constexpr int kFirstOfTwo = -2;
    static constexpr int kSecondOfTwo = -3;

    explicit MouseFingers(TouchDispatcher& touches) : touches_(touches) {}

    // False for a button that makes no fingers, or while another one drags.
    bool press(Qt::MouseButton button, const QPointF& windowPoint);
    bool move(const QPointF& windowPoint);
    bool release(Qt::MouseButton button, const QPointF& windowPoint);
    bool isDragging() const { return held_ != Qt::NoButton; }
    // angleDelta as Qt gives it (120 a step); Shift may come as a sideways delta.
    bool wheel(const QPointF& windowPoint, const QPoint& angleDelta, Qt::KeyboardModifiers modifiers);

private:
    std::vector<TouchDispatcher::Point> fingersAt(const QPointF& windowPoint) const;

    TouchDispatcher& touches_;
    Qt::MouseButton held_ = Qt::NoButton;
};

}  // namespace platform
