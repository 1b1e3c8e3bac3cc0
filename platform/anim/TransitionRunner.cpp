/*
 * Runs transitions from a still picture of a view to its changed look, with one heap-allocated
 * Running for each in running_. add photographs the view, puts a hidden overlay beside it and
 * schedules a first frame and an end. The first frame photographs the view again, hides it and
 * shows the overlay; later frames keep the overlay in step with the view. finish handles the end,
 * whether by time, removal, replacement or the view's destruction, and release frees the Running,
 * after which its pointer must not be used.
 */
#include "platform/anim/TransitionRunner.h"

#include <QGraphicsScene>
#include <algorithm>

#include "platform/anim/TransitionOverlay.h"
#include "platform/view/View.h"
#include "platform/view/ViewRenderer.h"

namespace platform {

namespace {
// Progress comes from the clock, not from counting frames, so late frames do not slow a
// transition.
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr double kPictureScale = 2.0;
}  // namespace

TransitionRunner& TransitionRunner::shared() {
    static TransitionRunner runner;
    return runner;
}

// A null key matches any transition of the view. The lookup uses viewKey because the QPointer
// clears itself when the view dies.
TransitionRunner::Running* TransitionRunner::find(const View* view, const QString& key) const {
    for (const auto& running : running_) {
        if (running->viewKey == view && (key.isNull() || running->key == key)) return running.get();
    }
    return nullptr;
}

void TransitionRunner::add(View* view, const Transition& transition, const QString& key) {
    if (!view) return;
    while (Running* old = find(view, QString())) finish(old, false);
    auto running = std::make_unique<Running>();
    running->view = view;
    running->viewKey = view;
    running->key = key;
    running->transition = transition;
    running->start = Clock::shared().now();
    running->before = ViewRenderer::image(view, kPictureScale);
    Running* raw = running.get();
    running_.push_back(std::move(running));

    auto it = std::find(lastAddedViews_.begin(), lastAddedViews_.end(), view);
    if (it == lastAddedViews_.end()) {
        lastAddedViews_.push_back(view);
        lastAdded_.push_back(transition);
    } else {
        lastAdded_[size_t(it - lastAddedViews_.begin())] = transition;
    }

    // Outside a scene there is no overlay, but the timers and callbacks still run.
    if (view->scene()) {
        raw->overlay = new TransitionOverlay(transition.type, transition.direction,
                                             [this, raw] { return progressOf(*raw); });
        // The overlay is a sibling and not a child, since hiding the view would hide its children
        // too.
        if (QGraphicsItem* parent = view->parentItem()) {
            raw->overlay->setParentItem(parent);
        } else {
            view->scene()->addItem(raw->overlay.data());
        }
        raw->overlay->setVisible(false);
    }
    if (transition.didStart) transition.didStart();
    raw->frameTimer = Clock::shared().schedule(0, [this, raw] { frame(raw); });
    raw->endTimer = Clock::shared().schedule(std::max(0.0, transition.duration), [this, raw] { finish(raw, true); });
}

double TransitionRunner::progressOf(const Running& running) const {
    const Transition& t = running.transition;
    double linear = 1;
    if (!running.done && t.duration > 0) linear = std::clamp((Clock::shared().now() - running.start) / t.duration, 0.0, 1.0);
    const double eased = easingCurve(t.curve).valueForProgress(linear);
    // An eased value of 0.5 between a start of 0.2 and an end of 1 gives 0.6.
    return t.startProgress + (t.endProgress - t.startProgress) * eased;
}

double TransitionRunner::progress(const View* view) const {
    Running* running = find(view, QString());
    return running ? progressOf(*running) : -1;
}

void TransitionRunner::takeAfter(Running& running) {
    if (running.afterTaken || !running.view) return;
    running.afterTaken = true;
    running.after = ViewRenderer::image(running.view, kPictureScale);
    if (!running.overlay) return;
    running.overlay->setPictures(running.before, running.after);
    // Hidden only now that both pictures are held; the overlay stands in for the view from here
    // until release.
    running.view->setVisible(false);
    running.overlay->setVisible(true);
}

void TransitionRunner::placeOverlay(Running& running) {
    if (!running.overlay || !running.view) return;
    View* view = running.view;
    running.overlay->setArea(view->presentationBounds());
    running.overlay->setPos(view->pos());
    running.overlay->setTransform(view->QGraphicsItem::transform());
    running.overlay->setZValue(view->zValue() + 1e-7);
    running.overlay->update();
}

void TransitionRunner::frame(Running* running) {
    running->frameTimer = 0;
    takeAfter(*running);
    placeOverlay(*running);
    if (!running->done) {
        running->frameTimer = Clock::shared().schedule(kFrameInterval, [this, running] { frame(running); });
    }
}

void TransitionRunner::finish(Running* running, bool finished) {
    // A transition that has ended but is kept gets past this only with finished false, which
    // releases it.
    if (running->done && finished) return;
    // The end can come before the first frame, for instance with a duration of 0, and a kept
    // overlay still needs its pictures.
    takeAfter(*running);
    const bool wasDone = running->done;
    running->done = true;
    if (running->endTimer) Clock::shared().cancel(running->endTimer);
    if (running->frameTimer) Clock::shared().cancel(running->frameTimer);
    running->endTimer = running->frameTimer = 0;
    // Copied because release destroys running and the transition in it.
    std::function<void(bool)> didStop = running->transition.didStop;
    const bool keep = finished && !running->transition.removedOnCompletion;
    if (!keep) release(running);
    if (!wasDone && didStop) didStop(finished);
}

void TransitionRunner::release(Running* running) {
    if (running->view && !running->view->isHidden()) running->view->setVisible(true);
    delete running->overlay.data();
    auto it = std::find_if(running_.begin(), running_.end(), [running](const auto& r) { return r.get() == running; });
    if (it != running_.end()) running_.erase(it);
}

void TransitionRunner::remove(View* view, const QString& key) {
    // Also takes away a kept end picture, without a second didStop.
    if (Running* running = find(view, key)) finish(running, false);
}

bool TransitionRunner::isRunning(const View* view, const QString& key) const {
    Running* running = find(view, key);
    return running && !running->done;
}

const Transition* TransitionRunner::last(const View* view) const {
    auto it = std::find(lastAddedViews_.begin(), lastAddedViews_.end(), view);
    // Points into lastAdded_, so a later add or viewDestroyed can leave it dangling.
    return it == lastAddedViews_.end() ? nullptr : &lastAdded_[size_t(it - lastAddedViews_.begin())];
}

void TransitionRunner::viewDestroyed(View* view) {
    while (Running* running = find(view, QString())) {
        // Cleared so that finish and release do not touch the dying view; didStop still gets its
        // false.
        running->view = nullptr;
        finish(running, false);
    }
    auto it = std::find(lastAddedViews_.begin(), lastAddedViews_.end(), view);
    if (it != lastAddedViews_.end()) {
        // The two vectors run in parallel and the index comes from lastAddedViews_, so that one is
        // erased last.
        lastAdded_.erase(lastAdded_.begin() + (it - lastAddedViews_.begin()));
        lastAddedViews_.erase(it);
    }
}

void TransitionRunner::syncAll() {
    std::vector<Running*> list;
    for (const auto& running : running_) list.push_back(running.get());
    for (Running* running : list) {
        // Transitions that have ended but are kept stay as they were last placed.
        if (!running->done) {
            takeAfter(*running);
            placeOverlay(*running);
        }
    }
}

}  // namespace platform
