/*
 * Turns property changes into timed groups of tracks and shows the values in between. While a
 * block is open, changed properties are recorded with their old values; when it closes, those that
 * differ become tracks, held in a map by view and property, so a property has one track at a time.
 * A group holds the timing, the completion and an end timer. Frame callbacks only ask the views to
 * refresh, and shown values are computed from the clock on demand; it is the end timer that
 * finishes a group.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <set>

#include "platform/view/View.h"

namespace platform {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
}

Animator& Animator::shared() {
    static Animator animator;
    return animator;
}

void Animator::animate(double duration, const std::function<void()>& animations, Completion completion) {
    animate(duration, 0, AnimationOptions{}, animations, std::move(completion));
}

void Animator::animate(double duration, double delay, AnimationOptions options,
                       const std::function<void()>& animations, Completion completion) {
    // Captures form a stack, so changes made in a nested block belong to the inner animation and
    // not to this one.
    captures_.push_back({});
    if (animations) animations();
    Capture capture = std::move(captures_.back());
    captures_.pop_back();
    Group* group = startGroup(duration, delay, options.curve, std::move(completion));
    for (const Capture::Before& before : capture.changes) {
        // The target is read after the block has run, so the last of several assignments to one
        // property counts.
        const AnimatedValue to = before.view->modelValue(before.property);
        const AnimatedValue& from = options.beginFromCurrentState ? before.shown : before.model;
        if (sameAnimatedValue(from, to)) continue;
        addTrack(group, before.view, before.property, from, to);
    }
    scheduleFrame();
}

// Restoring the earlier flag instead of clearing it keeps suppression on until the outermost of
// nested calls returns.
void Animator::performWithoutAnimation(const std::function<void()>& changes) {
    const bool wasSuppressed = suppressed_;
    suppressed_ = true;
    if (changes) changes();
    suppressed_ = wasSuppressed;
}

// Pushes onto pending_ and captures_ together; commitAnimations pops both, so the pairs must nest
// properly with other blocks. The setters below change the innermost open pair and do nothing when
// none is open.
void Animator::beginAnimations(const QString& animationId, void* context) {
    Pending pending;
    pending.id = animationId;
    pending.context = context;
    pending_.push_back(pending);
    captures_.push_back({});
}

void Animator::setAnimationDuration(double seconds) {
    if (!pending_.empty()) pending_.back().duration = seconds;
}

void Animator::setAnimationDelay(double seconds) {
    if (!pending_.empty()) pending_.back().delay = seconds;
}

void Animator::setAnimationCurve(AnimationCurve curve) {
    if (!pending_.empty()) pending_.back().options.curve = curve;
}

void Animator::setAnimationBeginsFromCurrentState(bool fromCurrent) {
    if (!pending_.empty()) pending_.back().options.beginFromCurrentState = fromCurrent;
}

void Animator::setAnimationDidStop(DidStop didStop) {
    if (!pending_.empty()) pending_.back().didStop = std::move(didStop);
}

void Animator::commitAnimations() {
    // Without an open begin this returns before touching captures_, whose top may belong to an
    // animate block.
    if (pending_.empty() || captures_.empty()) return;
    Pending pending = std::move(pending_.back());
    pending_.pop_back();
    Capture capture = std::move(captures_.back());
    captures_.pop_back();
    Completion completion;
    if (pending.didStop) {
        completion = [didStop = pending.didStop, id = pending.id, context = pending.context](bool finished) {
            didStop(id, finished, context);
        };
    }
    Group* group = startGroup(pending.duration, pending.delay, pending.options.curve, std::move(completion));
    for (const Capture::Before& before : capture.changes) {
        const AnimatedValue to = before.view->modelValue(before.property);
        const AnimatedValue& from = pending.options.beginFromCurrentState ? before.shown : before.model;
        if (!sameAnimatedValue(from, to)) addTrack(group, before.view, before.property, from, to);
    }
    scheduleFrame();
}

// Must be called before the setter stores its new value, because the model value read here becomes
// the animation's starting point.
void Animator::propertyWillChange(View* view, AnimatedProperty property) {
    if (!isCapturing()) return;
    Capture& capture = captures_.back();
    for (const Capture::Before& before : capture.changes) {
        // The first record wins: alpha going 1, 0.5, 0 within one block animates from 1 to 0.
        if (before.view == view && before.property == property) return;
    }
    const AnimatedValue model = view->modelValue(property);
    capture.changes.push_back({view, property, model, presentationValue(view, property).value_or(model)});
}

// Switching the clock's mode restarts its time and drops its timers: animations begun before
// can then never end, so they are forgotten (tests that run one after another in a process).
void Animator::forgetIfClockRestarted() {
    const double now = Clock::shared().now();
    const std::uint64_t restarts = Clock::shared().restarts();
    if (now < lastNow_ || restarts != lastRestarts_) {
        // Tracks point into groups_, so both are cleared together, and the completions are dropped
        // uncalled. framePending_ must be reset too: its timer is gone, and a stale true would
        // keep scheduleFrame from ever starting frames again.
        tracks_.clear();
        groups_.clear();
        framePending_ = false;
    }
    lastNow_ = now;
    lastRestarts_ = restarts;
}

// Negative delays and durations count as 0. The returned pointer stays valid while groups_ grows,
// because the vector holds owning pointers and not the groups themselves.
Animator::Group* Animator::startGroup(double duration, double delay, AnimationCurve curve, Completion completion) {
    forgetIfClockRestarted();
    auto group = std::make_unique<Group>();
    group->start = Clock::shared().now() + std::max(0.0, delay);
    group->duration = std::max(0.0, duration);
    group->easing = easingCurve(curve);
    group->completion = std::move(completion);
    Group* raw = group.get();
    groups_.push_back(std::move(group));
    raw->endTimer = Clock::shared().schedule(std::max(0.0, delay) + raw->duration, [this, raw] { finishGroup(raw); });
    return raw;
}

void Animator::addTrack(Group* group, View* view, AnimatedProperty property, const AnimatedValue& from,
                        const AnimatedValue& to) {
    const TrackKey key{view, property};
    auto existing = tracks_.find(key);
    // The old track has to go first, since emplace would leave an existing entry in place. Its
    // group is thereby marked as interrupted.
    if (existing != tracks_.end()) dropTrack(existing);
    tracks_.emplace(key, Track{view, view, property, from, to, group});
    group->liveTracks++;
}

// Ends one track early. If a group moves centre and alpha and only alpha is replaced, centre runs
// on to the planned end, yet the completion gets false; once both are gone, the end timer is
// rescheduled with no delay.
void Animator::dropTrack(std::map<TrackKey, Track>::iterator it) {
    Group* group = it->second.group;
    // Copied out because erasing the track destroys its pointer. The view refreshes after the
    // erase, so it no longer finds this track's value.
    QPointer<View> view = it->second.view;
    tracks_.erase(it);
    group->liveTracks--;
    if (view) view->syncPresentation();
    // A finished group that still had tracks is one held at its end value. Its completion has
    // already been handed over, so it is merely freed with its last track.
    if (group->done) {
        if (group->liveTracks == 0) releaseGroup(group, true);
        return;
    }
    group->interrupted = true;
    if (group->liveTracks == 0) {
        Clock::shared().cancel(group->endTimer);
        group->endTimer = Clock::shared().schedule(0, [this, group] { finishGroup(group); });
    }
}

void Animator::finishGroup(Group* group) {
    group->done = true;
    std::set<View*> touched;
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        // A holding group keeps its tracks, and progress stays at 1 for them, so the end value
        // remains visible.
        if (it->second.group == group && !group->holdsWhenDone) {
            if (it->second.view) touched.insert(it->second.view);
            it = tracks_.erase(it);
            group->liveTracks--;
        } else {
            ++it;
        }
    }
    for (View* view : touched) view->syncPresentation();
    // The completion and the result are taken out before releaseGroup frees the group. The call
    // comes last because a completion may start or remove animations, which changes tracks_ and
    // groups_.
    Completion completion = std::move(group->completion);
    const bool finished = !group->interrupted;
    if (!group->holdsWhenDone || group->liveTracks == 0) releaseGroup(group, finished);
    if (completion) completion(finished);
}

// Destroys the group, so no track may still point to it; callers arrive here with liveTracks at 0.
void Animator::releaseGroup(Group* group, bool) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [group](const auto& g) { return g.get() == group; });
    if (it != groups_.end()) groups_.erase(it);
}

double Animator::progress(const Track& track) const {
    const Group& group = *track.group;
    const double now = Clock::shared().now();
    if (now < group.start) return 0;
    // Catching a zero duration here also avoids the division by zero below.
    if (group.duration <= 0 || now >= group.start + group.duration) return 1;
    return group.easing.valueForProgress((now - group.start) / group.duration);
}

std::optional<AnimatedValue> Animator::presentationValue(const View* view, AnimatedProperty property) const {
    auto it = tracks_.find(TrackKey{view, property});
    if (it == tracks_.end()) return std::nullopt;
    return interpolateAnimatedValue(it->second.from, it->second.to, progress(it->second));
}

// The model value is not changed here, so unless the group holds, the view returns to its model
// value when the animation ends.
void Animator::addLayerAnimation(View* view, const LayerAnimation& animation, const QString& key) {
    if (!view) return;
    // Removing the old animation first means that a change without a from value starts at what is
    // shown after that removal, not at the old animation's position.
    removeLayerAnimation(view, key);
    Group* group = startGroup(animation.duration, animation.delay, animation.curve, animation.didStop);
    group->keyView = view;
    group->key = key;
    group->holdsWhenDone = !animation.removedOnCompletion && animation.fillForwards;
    for (const LayerAnimation::Change& change : animation.changes) {
        const AnimatedValue shown =
            presentationValue(view, change.property).value_or(view->modelValue(change.property));
        addTrack(group, view, change.property, change.from.value_or(shown), change.to);
    }
    scheduleFrame();
}

void Animator::removeLayerAnimation(View* view, const QString& key) {
    for (const auto& group : groups_) {
        if (group->keyView != view || group->key != key) continue;
        Group* raw = group.get();
        // Cleared at once so that hasLayerAnimation answers false, although the group may live on
        // until its timer fires.
        raw->keyView = nullptr;
        const bool hadTracks = raw->liveTracks > 0;
        for (auto it = tracks_.begin(); it != tracks_.end();) {
            // Erasing from a std::map invalidates only the erased iterator, so the next one is
            // taken beforehand.
            auto next = std::next(it);
            if (it->second.group == raw) dropTrack(it);
            it = next;
        }
        // dropTrack brings the end forward when tracks exist; a group without any needs it done
        // here. Testing hadTracks first matters, because dropping the last track of a held group
        // has already freed raw.
        if (!hadTracks && !raw->done) {
            raw->interrupted = true;
            Clock::shared().cancel(raw->endTimer);
            raw->endTimer = Clock::shared().schedule(0, [this, raw] { finishGroup(raw); });
        }
        // Leaving at once is required: groups_ may have lost an element, which invalidates this
        // loop's iterator.
        return;
    }
}

bool Animator::hasLayerAnimation(const View* view, const QString& key) const {
    return std::any_of(groups_.begin(), groups_.end(),
                       [&](const auto& group) { return group->keyView == view && group->key == key; });
}

void Animator::removeAllAnimations(View* view) {
    // Keys are gathered first because removeLayerAnimation can erase from groups_. The second loop
    // then drops the remaining tracks, those of block animations.
    std::vector<QString> keys;
    for (const auto& group : groups_) {
        if (group->keyView == view) keys.push_back(group->key);
    }
    for (const QString& key : keys) removeLayerAnimation(view, key);
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        auto next = std::next(it);
        if (it->first.first == view) dropTrack(it);
        it = next;
    }
}

void Animator::viewDestroyed(View* view) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        auto next = std::next(it);
        if (it->first.first == view) {
            // Emptied before the drop so that dropTrack does not call syncPresentation on a view
            // being destroyed.
            it->second.view = nullptr;
            dropTrack(it);
        }
        it = next;
    }
    for (const auto& group : groups_) {
        // Prevents a later view allocated at the same address from being taken for the owner of
        // this key.
        if (group->keyView == view) group->keyView = nullptr;
    }
}

void Animator::syncAll() {
    // The set refreshes a view once even if several of its properties are moving.
    std::set<View*> views;
    for (const auto& [key, track] : tracks_) {
        if (track.view) views.insert(track.view);
    }
    for (View* view : views) view->syncPresentation();
}

void Animator::scheduleFrame() {
    if (framePending_) return;
    // Groups still in their delay keep the frames going, while held ones do not, since their
    // values no longer change.
    if (std::none_of(groups_.begin(), groups_.end(), [](const auto& group) { return !group->done; })) return;
    framePending_ = true;
    Clock::shared().schedule(kFrameInterval, [this] {
        // Cleared before frame runs, otherwise its call to scheduleFrame would return early and
        // the animation would stop after one frame.
        framePending_ = false;
        frame();
    });
}

void Animator::frame() {
    syncAll();
    scheduleFrame();
}

}  // namespace platform
