#pragma once

#include <QPointF>
#include <functional>
#include <memory>
#include <vector>

#include "platform/view/Touch.h"

namespace platform {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Optional say of a screen in recognition; every answer has a default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer*) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer*, GestureRecognizer*) {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer*, Touch*) { return true; }
};

// Turns the touches on a view (and its subviews) into a gesture and calls its action at each
// step (began, changed, ended; once for a discrete gesture such as a tap). Attached with
// View::addGestureRecognizer, which takes ownership. When two recognisers of one touch sequence
// both want it, the first wins unless either allows the other (delegate or
// setRecognizesSimultaneously). On a desktop the mouse makes the fingers (MouseFingers): the left
// button one, a right or middle drag two, Ctrl+wheel pinches and Shift+wheel turns.
//
//   auto* pan = new PanGestureRecognizer([this](GestureRecognizer* g) { onPan(static_cast<PanGestureRecognizer*>(g)); });
//   view->addGestureRecognizer(pan);
class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer*)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    GestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }
    // Lets this recogniser run together with any other of the same touches.
    void setRecognizesSimultaneously(bool together) { simultaneous_ = together; }
    bool canRunWith(GestureRecognizer* other);

    // The centroid of the touches, in the view's coordinates (null: window coordinates).
    QPointF locationInView(const View* view) const;
    int numberOfTouches() const { return int(touches_.size()); }

    // The window's side.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);
    // A pinching or turning wheel (steps of 15 degrees; `rotate` for a turn). Only pinch and
    // rotation react.
    virtual void wheel(const QPointF& windowLocation, double steps, bool rotate);
    virtual void reset();
    // The touch is gone (lifted, or its sequence ended without telling this recogniser).
    void forgetTouch(const Touch* touch);
    void setView(View* view) { view_ = view; }
    void setBeginGate(std::function<bool(GestureRecognizer*)> gate) { beginGate_ = std::move(gate); }
    bool isActive() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
    bool isFinished() const;
    // Expires when the recogniser is destroyed (holders that do not own it check this).
    std::weak_ptr<int> lifeToken() const { return lifeToken_; }

protected:
    // Moves to the state; Began, Changed and Ended call the actions. A start may be refused
    // (the delegate or a recogniser that won first), which fails the gesture instead.
    void setState(GestureState state);
    QPointF centroid() const;
    void addTouches(const Touches& touches);
    void removeTouches(const Touches& touches);
    std::vector<Touch*> touches_;
    QPointF wheelLocation_;

private:
    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool simultaneous_ = false;
    GestureRecognizerDelegate* delegate_ = nullptr;
    std::function<bool(GestureRecognizer*)> beginGate_;
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

}  // namespace platform
