/*
 * Turns the touches a view receives into or-ed event bits and calls the actions registered for
 * them. One touch is followed from its start until it ends or is cancelled, and moves in between
 * are compared with the last known position to report crossings of the edge. The touch handlers
 * update the tracking fields and the highlight before sending, so an action that queries the
 * control sees the new state.
 */
#include "platform/view/Control.h"

#include <QPointer>
#include <algorithm>

namespace platform {

Control::Control(const QRectF& frame) : View(frame) {}

// Ids count up and are not handed out again after a removal, so a stale id cannot remove a later
// action.
Control::ActionId Control::addAction(unsigned events, Action action) {
    const ActionId id = nextId_++;
    actions_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeAction(ActionId id) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [id](const Registered& r) { return r.id == id; }),
                   actions_.end());
}

void Control::removeAllActions(unsigned events) {
    // Clears bits first: an action for TouchDown | TouchUpInside stays registered for
    // TouchUpInside when only TouchDown is removed.
    for (Registered& registered : actions_) registered.events &= ~events;
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const Registered& r) { return r.events == 0; }),
                   actions_.end());
}

void Control::sendActions(unsigned events) {
    const std::vector<Registered> snapshot = actions_;  // an action may change the list or delete us
    QPointer<Control> alive(this);
    for (const Registered& registered : snapshot) {
        if (!alive) return;
        // An action runs once per call even if several of its bits match. One removed by an
        // earlier action in this round still runs, as the loop walks the copy.
        if ((registered.events & events) && registered.action) registered.action(this);
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Written directly, not through setHighlighted(), so that a single stateChanged() covers both
    // changes.
    if (!enabled) highlighted_ = false;
    stateChanged();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateChanged();
}

// Disabled and selected together give 2 | 4 = 6.
unsigned Control::state() const {
    unsigned value = StateNormal;
    if (highlighted_) value |= StateHighlighted;
    if (!enabled_) value |= StateDisabled;
    if (selected_) value |= StateSelected;
    return value;
}

View* Control::hitTest(const QPointF& point) {
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

bool Control::insideForTracking(const Touch* touch) const { return pointInside(touch->locationInView(this)); }

void Control::touchesBegan(const Touches& touches) {
    // Further fingers are ignored while one is tracked.
    if (!enabled_ || tracking_ || touches.empty()) return;
    trackedTouch_ = touches.front();
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActions(touches.front()->tapCount() > 1 ? (TouchDown | TouchDownRepeat) : TouchDown);
}

void Control::touchesMoved(const Touches& touches) {
    if (!tracking_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    const bool inside = insideForTracking(trackedTouch_);
    const bool wasInside = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    unsigned events = inside ? TouchDragInside : TouchDragOutside;
    if (inside && !wasInside) events |= TouchDragEnter;
    // Dragging out sends TouchDragOutside | TouchDragExit once, then TouchDragOutside alone.
    if (!inside && wasInside) events |= TouchDragExit;
    sendActions(events);
}

void Control::touchesEnded(const Touches& touches) {
    if (!tracking_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    // Measured before trackedTouch_ is cleared below.
    const bool inside = insideForTracking(trackedTouch_);
    tracking_ = false;
    touchInside_ = false;
    trackedTouch_ = nullptr;
    setHighlighted(false);
    sendActions(inside ? TouchUpInside : TouchUpOutside);
}

void Control::touchesCancelled(const Touches& touches) {
    if (!tracking_ || std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    tracking_ = false;
    touchInside_ = false;
    trackedTouch_ = nullptr;
    setHighlighted(false);
    sendActions(TouchCancel);
}

}  // namespace platform
