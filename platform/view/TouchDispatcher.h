#pragma once

#include <QPointF>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "platform/view/Touch.h"

namespace platform {

class GestureRecognizer;
class View;

// Delivers the touches of one window: each new finger goes to the deepest view under it that
// takes touches and to the gesture recognisers of that view and its ancestors, which keep it
// until it lifts (and none holds it longer). A second finger on a view that takes one at a time
// goes to the nearest ancestor that takes several (a canvas under its content), and so do
// fingers landing on such content together with it. A recogniser
// that wins cancels the view's touches (unless it is told not to); two recognisers run together
// only where one of them allows it.
enum class WheelGesture { Scroll, Pinch, Turn };

class TouchDispatcher {
public:
    // One finger of an event, in window points.
    struct Point {
        int id;
        QPointF at;
    };

    explicit TouchDispatcher(View* root);
    ~TouchDispatcher();

    // Fingers that land, move or lift in one event reach each view and recogniser together.
    void begin(const std::vector<Point>& points);
    void move(const std::vector<Point>& points);
    void end(const std::vector<Point>& points);
    void begin(int id, const QPointF& windowPoint) { begin({{id, windowPoint}}); }
    void move(int id, const QPointF& windowPoint) { move({{id, windowPoint}}); }
    void end(int id, const QPointF& windowPoint) { end({{id, windowPoint}}); }
    void cancel(int id);
    void cancelAll();
    // Wheel steps (one per 15 degrees) over a point: a pinch or a turn goes to the pinch or
    // rotation recognisers under the point, a scroll to the scroll view under it.
    void wheel(const QPointF& windowPoint, double steps, WheelGesture gesture);
    int activeTouchCount() const { return int(touches_.size()); }

private:
    struct Tracked {
        GestureRecognizer* recognizer;
        std::weak_ptr<int> alive;
    };
    struct Sequence {
        std::vector<Tracked> recognizers;
        // The recognisers each touch was given at its start: it goes to them until it lifts,
        // wherever its view has moved since.
        std::map<int, std::vector<Tracked>> receivers;
        bool viewTouchesCancelled = false;
    };
    using DeliverToView = void (View::*)(const Touches&);
    using DeliverToRecognizer = void (GestureRecognizer::*)(const Touches&);

    void gather(View* view);
    void bind(Touch* touch, View* hit);
    void release(Touch* touch);
    View* takerOf(View* hit) const;
    void joinRedirected(const Touches& landed, const std::vector<View*>& hits);
    void deliver(const Touches& touches, DeliverToRecognizer toRecognizer, DeliverToView toView);
    bool mayBegin(GestureRecognizer* recognizer);
    void cancelViewTouches();
    void finishSequenceIfDone();
    std::vector<GestureRecognizer*> liveRecognizers() const;
    double now() const;

    View* root_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    Sequence sequence_;
};

}  // namespace platform
