/*
 * Holds back the window's close event while the job queue has work. The first refused close puts
 * up the overlay, starts the time bound and waits on the queue; whichever ends first leads to
 * closeNow, which closes the window again.
 */
#include "app/AppQuitGuard.h"

#include <QEvent>

#include "foundation/MXThreadQueue.h"
#include "platform/Trace.h"
#include "ui/QSIndicator_FullSize.h"

AppQuitGuard::AppQuitGuard(QWidget* window, MXThreadQueue& queue) : QObject(window), window_(window), queue_(queue) {
    if (window_) window_->installEventFilter(this);
}

AppQuitGuard::~AppQuitGuard() {
    if (window_) window_->removeEventFilter(this);
}

bool AppQuitGuard::eventFilter(QObject* watched, QEvent* event) {
    // With closing_ set, the close that closeNow itself asks for passes through.
    if (watched != window_ || event->type() != QEvent::Close || closing_) return QObject::eventFilter(watched, event);
    if (queue_.isEmptyQueue()) return false;
    event->ignore();
    // Further close attempts are swallowed too, but do not restart the bound.
    if (!waiting_) waitForJobs();
    return true;
}

void AppQuitGuard::waitForJobs() {
    MX_TRACE("closing once the work under way has ended");
    waiting_ = true;
    QSIndicator_FullSize& overlay = QSIndicator_FullSize::sharedInstance();
    overlay.startIndicatorAnimation();
    overlay.setText(QStringLiteral("Finishing the work under way..."));
    // The guard dies with the window, so the callbacks check a QPointer before touching it.
    QPointer<AppQuitGuard> self(this);
    bound_.start(kWaitSeconds, [self] {
        if (!self) return;
        MX_TRACE("work under way did not end: closing all the same");
        self->abandoned_ = true;
        self->closeNow();
    });
    closeWhenIdle();
}

// A job's completion may start the next job (the picker's alignment follows its decodes), so
// the queue is asked again each time it has drained.
void AppQuitGuard::closeWhenIdle() {
    QPointer<AppQuitGuard> self(this);
    queue_.waitQueue([self] {
        if (!self || self->closing_) return;
        if (self->queue_.isEmptyQueue()) {
            self->closeNow();
        } else {
            self->closeWhenIdle();
        }
    });
}

void AppQuitGuard::closeNow() {
    if (closing_) return;
    // Must be set before close(), which sends its event through the filter at once.
    closing_ = true;
    waiting_ = false;
    bound_.cancel();
    QSIndicator_FullSize::sharedInstance().stopindicator();
    if (window_) window_->close();
}
