#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/anim/AnimatedValue.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/LayerAnimation.h"

namespace platform {

class View;

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    // Start from what is shown now instead of from the model value before the block.
    bool beginFromCurrentState = false;
};

// Runs view animations on platform::Clock (stepped in tests, real in the application).
//
// Block form: every animatable property a setter changes inside the block is captured with its
// value before and after, and shown in between over the duration with the curve. The
// completion gets finished = true when the animation ran to its end, false when it was replaced
// by a later animation of the same property or removed; it comes at delay + duration, also when
// the block changed nothing.
//
//   Animator::shared().animate(0.3, 0, {AnimationCurve::EaseOut, true},
//       [&] { view->setCenter({160, 240}); view->setAlpha(1); },
//       [&](bool finished) { ... });
//   // tests: Clock::shared().setStepped(true); ... Clock::shared().advance(0.15);
//
// Begin/commit form (beginAnimations ... commitAnimations) is the same with its settings set
// between the two calls and a did-stop callback carrying the animation's id and context.
class Animator {
public:
    using Completion = std::function<void(bool finished)>;
    using DidStop = std::function<void(const QString& animationId, bool finished, void* context)>;
    static constexpr double kDefaultDuration = 0.2;

    static Animator& shared();

    void animate(double duration, double delay, AnimationOptions options, const std::function<void()>& animations,
                 Completion completion = {});
    void animate(double duration, const std::function<void()>& animations, Completion completion = {});
    // Changes made in the block are not animated, even inside another animation block.
    void performWithoutAnimation(const std::function<void()>& changes);

    void beginAnimations(const QString& animationId = QString(), void* context = nullptr);
    void setAnimationDuration(double seconds);
    void setAnimationDelay(double seconds);
    void setAnimationCurve(AnimationCurve curve);
    void setAnimationBeginsFromCurrentState(bool fromCurrent);
    void setAnimationDidStop(DidStop didStop);
    void commitAnimations();

    // Explicit layer animations, by key per view.
    void addLayerAnimation(View* view, const LayerAnimation& animation, const QString& key);
    void removeLayerAnimation(View* view, const QString& key);
    bool hasLayerAnimation(const View* view, const QString& key) const;
    // Removes every animation of the view (block and keyed); their completions get false.
    void removeAllAnimations(View* view);

    // The view side.
    bool isCapturing() const { return !captures_.empty() && !suppressed_; }
    void propertyWillChange(View* view, AnimatedProperty property);
    std::optional<AnimatedValue> presentationValue(const View* view, AnimatedProperty property) const;
    void viewDestroyed(View* view);
    // Brings every animated view's shown values to the clock's present (before rendering).
    void syncAll();
    // Animations of before a clock restart never end: they are not counted.
    size_t runningAnimationCount() const {
        return Clock::shared().restarts() == lastRestarts_ ? groups_.size() : 0;
    }

private:
    struct Group;
    struct Track {
        QPointer<View> view;
        const View* viewKey;
        AnimatedProperty property;
        AnimatedValue from, to;
        Group* group;
    };
    struct Group {
        double start = 0, duration = 0;
        QEasingCurve easing;
        Completion completion;
        bool interrupted = false;
        bool holdsWhenDone = false;  // a layer animation kept filled forwards
        bool done = false;
        const View* keyView = nullptr;
        QString key;
        int liveTracks = 0;
        Clock::TimerId endTimer = 0;
    };
    struct Capture {
        struct Before {
            View* view;
            AnimatedProperty property;
            AnimatedValue model, shown;
        };
        std::vector<Before> changes;
    };
    struct Pending {
        QString id;
        void* context = nullptr;
        double duration = kDefaultDuration, delay = 0;
        AnimationOptions options;
        DidStop didStop;
    };
    using TrackKey = std::pair<const View*, AnimatedProperty>;

    Group* startGroup(double duration, double delay, AnimationCurve curve, Completion completion);
    void addTrack(Group* group, View* view, AnimatedProperty property, const AnimatedValue& from,
                  const AnimatedValue& to);
    void dropTrack(std::map<TrackKey, Track>::iterator it);
    void finishGroup(Group* group);
    void releaseGroup(Group* group, bool finished);
    double progress(const Track& track) const;
    void scheduleFrame();
    void frame();
    void forgetIfClockRestarted();

    std::vector<Capture> captures_;
    std::vector<Pending> pending_;
    bool suppressed_ = false;
    std::map<TrackKey, Track> tracks_;
    std::vector<std::unique_ptr<Group>> groups_;
    bool framePending_ = false;
    double lastNow_ = 0;
    std::uint64_t lastRestarts_ = 0;
};

}  // namespace platform
