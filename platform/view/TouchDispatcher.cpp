/*
 * Routes the window's touches to gesture recognisers and views. A sequence runs from the first
 * finger down until no touch is left, and its state lives in sequence_. begin hit-tests each
 * finger, gathers the recognisers above it and binds them to the touch; deliver then serves
 * recognisers before views. A recogniser that wants to start is checked by mayBegin through its
 * gate, which can block rivals and cancel the views' touches. Handlers may delete views, so
 * recognisers are kept with a life token that is checked before use.
 */
#include "platform/view/TouchDispatcher.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/gesture/GestureRecognizer.h"
#include "platform/view/ScrollView.h"
#include "platform/view/View.h"

namespace platform {

TouchDispatcher::TouchDispatcher(View* root) : root_(root) {}

// The gates capture this dispatcher, so they must not outlive it.
TouchDispatcher::~TouchDispatcher() {
    for (GestureRecognizer* recognizer : liveRecognizers()) recognizer->setBeginGate({});
}

// The recognisers of the sequence still alive: a handler may delete a view with its recognisers.
std::vector<GestureRecognizer*> TouchDispatcher::liveRecognizers() const {
    std::vector<GestureRecognizer*> live;
    for (const Tracked& tracked : sequence_.recognizers) {
        if (!tracked.alive.expired()) live.push_back(tracked.recognizer);
    }
    return live;
}

double TouchDispatcher::now() const { return Clock::shared().now(); }

// Walks from the hit view up to the root, so inner recognisers come first in the list and, through
// bind, in delivery.
void TouchDispatcher::gather(View* view) {
    for (View* v = view; v; v = v->superview()) {
        for (GestureRecognizer* recognizer : v->gestureRecognizers()) {
            // A disabled recogniser stays out; if enabled later, it joins only when another finger
            // lands below its view.
            if (!recognizer->isEnabled()) continue;
            const std::vector<GestureRecognizer*> known = liveRecognizers();
            // A second finger on the same view finds the recognisers already listed.
            if (std::find(known.begin(), known.end(), recognizer) != known.end()) continue;
            recognizer->setBeginGate([this](GestureRecognizer* r) { return mayBegin(r); });
            sequence_.recognizers.push_back({recognizer, recognizer->lifeToken()});
        }
    }
}

// Decides in two passes. The first refuses the start if an active recogniser cannot run beside it,
// and only after it has passed does the second block others, so a refused start changes nothing.
bool TouchDispatcher::mayBegin(GestureRecognizer* starting) {
    const std::vector<GestureRecognizer*> recognizers = liveRecognizers();
    for (GestureRecognizer* other : recognizers) {
        if (other == starting || !other->isActive()) continue;
        if (!starting->canRunWith(other)) return false;
    }
    // The winner excludes the others still deciding, unless they may run together.
    for (GestureRecognizer* other : recognizers) {
        if (other == starting || other->state() != GestureState::Possible) continue;
        // This gate stays shut until the sequence ends and finishSequenceIfDone clears it. For
        // example, a pan that begins keeps a waiting tap from firing if the two may not run
        // together.
        if (!starting->canRunWith(other)) other->setBeginGate([](GestureRecognizer*) { return false; });
    }
    if (starting->cancelsTouchesInView()) cancelViewTouches();
    return true;
}

void TouchDispatcher::cancelViewTouches() {
    if (sequence_.viewTouchesCancelled) return;
    // Set before the views are called, so a start triggered from their handlers does not cancel
    // twice. deliver reads it too and stops sending to views.
    sequence_.viewTouchesCancelled = true;
    // Grouped so that a view holding several fingers gets them in one call.
    std::map<View*, Touches> byView;
    for (auto& [id, touch] : touches_) {
        if (touch->view() && touch->isDeliveredToView()) byView[touch->view()].push_back(touch.get());
    }
    for (auto& [view, touches] : byView) {
        for (Touch* touch : touches) touch->setPhase(TouchPhase::Cancelled);
        view->touchesCancelled(touches);
    }
}

// Binds the touch to the recognisers of the hit view and its ancestors that want it.
void TouchDispatcher::bind(Touch* touch, View* hit) {
    std::vector<Tracked>& receivers = sequence_.receivers[touch->id()];
    for (const Tracked& tracked : sequence_.recognizers) {
        if (tracked.alive.expired()) continue;
        GestureRecognizer* recognizer = tracked.recognizer;
        View* owner = recognizer->view();
        // The list covers the whole sequence, so it may hold recognisers gathered for a finger
        // elsewhere. This touch goes only to those whose view contains the hit view.
        if (!owner || !hit || !hit->isDescendantOf(owner)) continue;
        if (recognizer->delegate() && !recognizer->delegate()->gestureRecognizerShouldReceiveTouch(recognizer, touch)) {
            continue;
        }
        receivers.push_back(tracked);
    }
}

// A lifted touch is about to be freed: no recogniser may keep it, whether or not it was told.
void TouchDispatcher::release(Touch* touch) {
    for (GestureRecognizer* recognizer : liveRecognizers()) recognizer->forgetTouch(touch);
    sequence_.receivers.erase(touch->id());
}

// Returns the view that should see a new finger: the hit view if it takes several or holds none
// yet, otherwise the nearest ancestor that takes several, otherwise null. It must run before the
// new touch is stored in touches_, or that touch could count as the one already held.
View* TouchDispatcher::takerOf(View* hit) const {
    if (!hit || hit->isMultipleTouchEnabled()) return hit;
    const bool holdsOne = std::any_of(touches_.begin(), touches_.end(), [hit](const auto& entry) {
        return entry.second->view() == hit && entry.second->isDeliveredToView();
    });
    if (!holdsOne) return hit;
    for (View* up = hit->superview(); up; up = up->superview()) {
        if (up->isMultipleTouchEnabled()) return up;
    }
    return nullptr;
}

// Fingers that land together on single-touch content of a multi-touch canvas all go to the
// canvas, so that it sees them in one event (two fingers at once never start a stroke).
void TouchDispatcher::joinRedirected(const Touches& landed, const std::vector<View*>& hits) {
    for (size_t i = 0; i < landed.size(); ++i) {
        View* canvas = landed[i]->view();
        // A taker other than the hit view marks a redirected finger. hits runs parallel to landed,
        // so both must be filled together.
        if (!canvas || canvas == hits[i] || !landed[i]->isDeliveredToView()) continue;
        for (Touch* other : landed) {
            if (other->view() && other->view()->isDescendantOf(canvas)) {
                // Runs before anything is delivered, so the inner view does not see a touch begin
                // that it then loses. Fingers from an earlier begin call stay where they are.
                other->setView(canvas);
                other->setDeliveredToView(true);
            }
        }
    }
}

// Groups the touches by receiver first and calls handlers afterwards, because a handler may change
// the bindings. Recognisers go before views so that one that starts can still withhold this event
// from the views.
void TouchDispatcher::deliver(const Touches& touches, DeliverToRecognizer toRecognizer, DeliverToView toView) {
    // Each recogniser gets the touches bound to it, in one call.
    std::vector<std::pair<Tracked, Touches>> byRecognizer;
    for (Touch* touch : touches) {
        const auto bound = sequence_.receivers.find(touch->id());
        if (bound == sequence_.receivers.end()) continue;
        for (const Tracked& tracked : bound->second) {
            // A linear search in a vector keeps the order in which the receivers were bound, which
            // a map keyed by pointer would not.
            auto same = std::find_if(byRecognizer.begin(), byRecognizer.end(),
                                     [&](const auto& entry) { return entry.first.recognizer == tracked.recognizer; });
            if (same == byRecognizer.end()) {
                byRecognizer.push_back({tracked, {touch}});
            } else {
                same->second.push_back(touch);
            }
        }
    }
    for (const auto& [tracked, mine] : byRecognizer) {
        // A handler called earlier in this loop may have deleted this recogniser.
        if (tracked.alive.expired()) continue;
        GestureRecognizer* recognizer = tracked.recognizer;
        if (!recognizer->isEnabled() || recognizer->isFinished()) continue;
        (recognizer->*toRecognizer)(mine);
    }
    // Tested after the recognisers ran: if one has just begun and cancelled the views' touches,
    // the views have already had touchesCancelled and must not get this event as well.
    if (sequence_.viewTouchesCancelled) return;
    // The QPointer lets the loop below skip a view that an earlier view's handler deleted.
    std::vector<std::pair<QPointer<View>, Touches>> byView;
    for (Touch* touch : touches) {
        if (!touch->view() || !touch->isDeliveredToView()) continue;
        auto same = std::find_if(byView.begin(), byView.end(),
                                 [&](const auto& entry) { return entry.first == touch->view(); });
        if (same == byView.end()) {
            byView.push_back({touch->view(), {touch}});
        } else {
            same->second.push_back(touch);
        }
    }
    for (const auto& [view, theirs] : byView) {
        if (view && !sequence_.viewTouchesCancelled) (view.data()->*toView)(theirs);
    }
}

void TouchDispatcher::begin(const std::vector<Point>& points) {
    Touches landed;
    std::vector<View*> hits;
    for (const Point& point : points) {
        // A finger that is already down is not started again.
        if (touches_.count(point.id)) continue;
        auto touch = std::make_unique<Touch>(point.id, point.at, now());
        View* hit = root_ ? root_->hitTest(root_->convertPointFrom(point.at, nullptr)) : nullptr;
        // A view that takes one finger at a time does not see a second one; a canvas above it
        // that takes several does (the recognisers see it either way).
        View* taker = takerOf(hit);
        // Without a taker the touch still records the view it hit, but is marked as not delivered.
        // Recognisers get it either way.
        touch->setView(taker ? taker : hit);
        touch->setDeliveredToView(taker != nullptr);
        Touch* raw = touch.get();
        touches_[point.id] = std::move(touch);
        // gather must precede bind, which looks only at recognisers already in the sequence.
        gather(hit);
        bind(raw, hit);
        landed.push_back(raw);
        hits.push_back(hit);
    }
    joinRedirected(landed, hits);
    // One delivery after all points are placed, so fingers that land together arrive in one event.
    if (!landed.empty()) deliver(landed, &GestureRecognizer::touchesBegan, &View::touchesBegan);
}

void TouchDispatcher::move(const std::vector<Point>& points) {
    Touches moved;
    for (const Point& point : points) {
        auto it = touches_.find(point.id);
        // Skips unknown fingers and those that have not moved, so handlers are called only for
        // real movement.
        if (it == touches_.end() || it->second->windowLocation() == point.at) continue;
        it->second->moveTo(point.at, TouchPhase::Moved, now());
        moved.push_back(it->second.get());
    }
    if (!moved.empty()) deliver(moved, &GestureRecognizer::touchesMoved, &View::touchesMoved);
}

void TouchDispatcher::end(const std::vector<Point>& points) {
    Touches lifted;
    for (const Point& point : points) {
        auto it = touches_.find(point.id);
        if (it == touches_.end()) continue;
        it->second->moveTo(point.at, TouchPhase::Ended, now());
        lifted.push_back(it->second.get());
    }
    if (lifted.empty()) return;
    // The ids are copied because a handler may cancel a touch and free it, which would leave its
    // pointer in lifted dangling.
    std::vector<int> ids;
    for (const Touch* touch : lifted) ids.push_back(touch->id());
    deliver(lifted, &GestureRecognizer::touchesEnded, &View::touchesEnded);
    for (int id : ids) {
        auto it = touches_.find(id);  // a handler may have cancelled it meanwhile
        if (it == touches_.end()) continue;
        // Recognisers must drop the touch before erase frees it.
        release(it->second.get());
        touches_.erase(it);
    }
    finishSequenceIfDone();
}

void TouchDispatcher::cancel(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch* touch = it->second.get();
    // Only the phase changes; location and time stay those of the last event.
    touch->setPhase(TouchPhase::Cancelled);
    deliver({touch}, &GestureRecognizer::touchesCancelled, &View::touchesCancelled);
    release(touch);
    touches_.erase(id);
    finishSequenceIfDone();
}

void TouchDispatcher::cancelAll() {
    // Copied first, since cancel erases from touches_. An id that a handler has removed meanwhile
    // is ignored by cancel.
    std::vector<int> ids;
    for (auto& [id, touch] : touches_) ids.push_back(id);
    for (int id : ids) cancel(id);
}

// Does nothing while a finger remains. Afterwards it opens all gates, including those shut by
// mayBegin, and resets the recognisers that left Possible or were disabled. The sequence is
// cleared last because liveRecognizers reads it.
void TouchDispatcher::finishSequenceIfDone() {
    if (!touches_.empty()) return;
    for (GestureRecognizer* recognizer : liveRecognizers()) {
        recognizer->setBeginGate({});
        if (recognizer->state() != GestureState::Possible || !recognizer->isEnabled()) recognizer->reset();
    }
    sequence_ = Sequence{};
}

void TouchDispatcher::wheel(const QPointF& windowPoint, double steps, WheelGesture gesture) {
    if (!root_) return;
    View* hit = root_->hitTest(root_->convertPointFrom(windowPoint, nullptr));
    // Zooming and turning are offered to the recognisers from the hit view upwards. All those on
    // one view are asked, and the walk stops after the first view where one is active. If none
    // takes it, nothing scrolls instead.
    if (gesture != WheelGesture::Scroll) {
        bool handled = false;
        for (View* v = hit; v && !handled; v = v->superview()) {
            for (GestureRecognizer* recognizer : v->gestureRecognizers()) {
                recognizer->wheel(windowPoint, steps, gesture == WheelGesture::Turn);
                if (recognizer->isActive()) handled = true;
            }
        }
        return;
    }
    for (View* v = hit; v; v = v->superview()) {
        // The innermost scroll view takes the step, even if it is disabled or already at its end;
        // outer ones do not get it.
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) {
            scroll->scrollByWheel(steps);
            return;
        }
    }
}

}  // namespace platform
