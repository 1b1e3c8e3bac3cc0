#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/anim/OneShotTimer.h"

class MXThreadQueue;

// Closing the window while image jobs run (a composition, a draft save, a shot being stored)
// must not pull the screens and the shared services away under them: the window stays open
// under the busy overlay until the queue is idle, then closes. A job that never ends holds the
// window only for kWaitSeconds; the process then leaves without tearing down what the job may
// still use (see hasAbandonedJobs).
class AppQuitGuard : public QObject {
    Q_OBJECT

public:
    static constexpr double kWaitSeconds = 30.0;

    AppQuitGuard(QWidget* window, MXThreadQueue& queue);
    ~AppQuitGuard() override;

    bool isWaiting() const { return waiting_; }
    // The window closed while a job was still running.
    bool hasAbandonedJobs() const { return abandoned_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void waitForJobs();
    void closeWhenIdle();
    void closeNow();

    QPointer<QWidget> window_;
    MXThreadQueue& queue_;
    bool waiting_ = false;
    bool closing_ = false;
    bool abandoned_ = false;
    platform::OneShotTimer bound_;
};
