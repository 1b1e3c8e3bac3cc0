#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/anim/Transition.h"
#include "platform/anim/TransitionOverlay.h"

namespace platform {

class View;

// Runs layer transitions (Transition) on platform::Clock: takes the before picture when a
// transition is added, the after picture at the first frame, and shows the blend in an overlay
// above the view's content until the end.
class TransitionRunner {
public:
    static TransitionRunner& shared();

    void add(View* view, const Transition& transition, const QString& key);
    void remove(View* view, const QString& key);
    bool isRunning(const View* view, const QString& key = QString()) const;
    // The transition last added to the view (tests read its settings).
    const Transition* last(const View* view) const;
    // The progress (0 to 1, eased) a running transition shows now; -1 when none.
    double progress(const View* view) const;
    void viewDestroyed(View* view);
    void syncAll();

private:
    struct Running {
        QPointer<View> view;
        const View* viewKey = nullptr;
        QString key;
        Transition transition;
        QImage before, after;
        double start = 0;
        bool afterTaken = false;
        bool done = false;
        QPointer<TransitionOverlay> overlay;
        Clock::TimerId endTimer = 0;
        Clock::TimerId frameTimer = 0;
    };

    Running* find(const View* view, const QString& key) const;
    double progressOf(const Running& running) const;
    void takeAfter(Running& running);
    void placeOverlay(Running& running);
    void frame(Running* running);
    void finish(Running* running, bool finished);
    void release(Running* running);

    std::vector<std::unique_ptr<Running>> running_;
    std::vector<Transition> lastAdded_;
    std::vector<const View*> lastAddedViews_;
};

}  // namespace platform
