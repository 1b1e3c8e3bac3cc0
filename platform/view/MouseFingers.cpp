/*
 * Translates mouse presses, moves and wheel steps into calls on the touch dispatcher. The held
 * button decides how many fingers exist, and it stays the same from press to release, so the
 * finger ids that began are the ones that move and end.
 */
#include "platform/view/MouseFingers.h"

namespace platform {

std::vector<TouchDispatcher::Point> MouseFingers::fingersAt(const QPointF& windowPoint) const {
    if (held_ == Qt::LeftButton) return {{kOneFinger, windowPoint}};
    // A pointer at (160, 284) gives fingers at (155, 284) and (165, 284).
    const QPointF spread(kFingerSpread, 0);
    return {{kFirstOfTwo, windowPoint - spread}, {kSecondOfTwo, windowPoint + spread}};
}

bool MouseFingers::press(Qt::MouseButton button, const QPointF& windowPoint) {
    const bool makesFingers = button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
    if (!makesFingers || isDragging()) return false;
    // Set before fingersAt(), which reads it.
    held_ = button;
    touches_.begin(fingersAt(windowPoint));
    return true;
}

bool MouseFingers::move(const QPointF& windowPoint) {
    if (!isDragging()) return false;
    touches_.move(fingersAt(windowPoint));
    return true;
}

bool MouseFingers::release(Qt::MouseButton button, const QPointF& windowPoint) {
    if (button != held_ || !isDragging()) return false;
    // Taken before held_ is cleared; afterwards a left button release would produce two fingers.
    const std::vector<TouchDispatcher::Point> fingers = fingersAt(windowPoint);
    held_ = Qt::NoButton;
    touches_.end(fingers);
    return true;
}

bool MouseFingers::wheel(const QPointF& windowPoint, const QPoint& angleDelta, Qt::KeyboardModifiers modifiers) {
    // A delta of 120 is one step and 60 half a step; the sideways delta counts only when the
    // vertical one is 0.
    const double steps = (angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x()) / 120.0;
    if (steps == 0) return false;
    // Ctrl wins when both keys are held.
    const WheelGesture gesture = modifiers.testFlag(Qt::ControlModifier) ? WheelGesture::Pinch
                                 : modifiers.testFlag(Qt::ShiftModifier)  ? WheelGesture::Turn
                                                                          : WheelGesture::Scroll;
    touches_.wheel(windowPoint, steps, gesture);
    return true;
}

}  // namespace platform
