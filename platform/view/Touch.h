#pragma once

#include <QPointF>
#include <QPointer>
#include <vector>

namespace platform {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift. Locations are kept in window points; a
// handler asks for them in any view's coordinates.
class Touch {
public:
    Touch(int id, const QPointF& windowLocation, double timestamp);

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    View* view() const;

    QPointF locationInView(const View* view) const;
    QPointF previousLocationInView(const View* view) const;
    QPointF windowLocation() const { return location_; }

    // The window's side.
    void moveTo(const QPointF& windowLocation, TouchPhase phase, double timestamp);
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setView(View* view);
    void setTapCount(int count) { tapCount_ = count; }
    bool isDeliveredToView() const { return deliveredToView_; }
    void setDeliveredToView(bool delivered) { deliveredToView_ = delivered; }

private:
    int id_;
    QPointF location_;
    QPointF previous_;
    TouchPhase phase_ = TouchPhase::Began;
    double timestamp_;
    int tapCount_ = 1;
    bool deliveredToView_ = true;
    QPointer<View> view_;
};

using Touches = std::vector<Touch*>;

}  // namespace platform
