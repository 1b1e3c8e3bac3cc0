#pragma once

#include <functional>
#include <vector>

#include "platform/view/View.h"

namespace platform {

// Control states; combinations are or-ed.
enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1, StateDisabled = 2, StateSelected = 4 };

enum ControlEvent : unsigned {
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    AllTouchEvents = 0x0fff,
    AllEvents = 0xffffffff,
};

// A view that tracks one touch and sends target-action events: touch down, drag inside and
// outside (and the enter/exit between them), up inside or outside, cancel. Highlighted while the
// touch is inside; a disabled control takes no touches (they go to what lies below).
// Subclasses that override the touch handlers call the base to keep the tracking and actions.
//
//   auto* id = control->addAction(TouchUpInside, [this](Control* sender) { btnClicked(sender); });
class Control : public View {
    Q_OBJECT

public:
    using Action = std::function<void(Control* sender)>;
    using ActionId = int;

    explicit Control(const QRectF& frame = QRectF());

    ActionId addAction(unsigned events, Action action);
    void removeAction(ActionId id);
    void removeAllActions(unsigned events = AllEvents);
    // Runs the actions registered for any of the events.
    void sendActions(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    View* hitTest(const QPointF& point) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    virtual void stateChanged() { setNeedsDisplay(); }

private:
    struct Registered {
        ActionId id;
        unsigned events;
        Action action;
    };

    bool insideForTracking(const Touch* touch) const;

    std::vector<Registered> actions_;
    ActionId nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    Touch* trackedTouch_ = nullptr;
};

}  // namespace platform
