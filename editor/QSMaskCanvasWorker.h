#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The canvas's one serial worker: slot loads, recompositions, engine pushes, setting re-pushes
// and refinement run on it one after another, in the order they were posted, so no two of them
// touch the engine at once and the pushes of a slot reach it in request order.
class QSMaskCanvasWorker {
public:
    QSMaskCanvasWorker();
    // Runs what is still queued, then stops.
    ~QSMaskCanvasWorker();
    QSMaskCanvasWorker(const QSMaskCanvasWorker&) = delete;
    QSMaskCanvasWorker& operator=(const QSMaskCanvasWorker&) = delete;

    void post(std::function<void()> task);
    // Blocks until every task posted so far has finished.
    void waitUntilIdle();
    bool isIdle() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
