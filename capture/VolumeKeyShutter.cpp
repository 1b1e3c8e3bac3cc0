/*
 * Turns a press of volume-up or F9 into a callback through an event filter on the whole
 * application. Starting installs the filter and an application-state observer. Going inactive
 * removes the filter but keeps the observer, so that becoming active can start listening again. A
 * reset, which destruction also runs, ends both.
 */
#include "capture/VolumeKeyShutter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/Trace.h"

using platform::ApplicationState;

VolumeKeyShutter::VolumeKeyShutter(std::function<void()> volumeUp) : volumeUp_(std::move(volumeUp)) {}

VolumeKeyShutter::~VolumeKeyShutter() { resetStealingVolume(); }

void VolumeKeyShutter::startStealingVolumeButtonEvents() {
    if (stealing_) return;
    MX_TRACE("Start Stealing Volume");
    stealing_ = true;
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    if (!suspended_) observeApplication();
}

void VolumeKeyShutter::stopStealingVolumeButtonEvents() {
    if (!stealing_) return;
    if (!suspended_) stopObservingApplication();
    MX_TRACE("Stop Stealing Volume");
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    stealing_ = false;
}

void VolumeKeyShutter::suspendStealingVolumeButtonEvents() {
    if (!stealing_) return;
    // Set before stopping, so that the stop leaves the observer in place to bring the resume.
    suspended_ = true;
    stopStealingVolumeButtonEvents();
}

void VolumeKeyShutter::resumeStealingVolumeButtonEvents() {
    if (!suspended_) return;
    // With suspended_ still set, the start does not ask for an observer, as the earlier one is
    // still registered.
    startStealingVolumeButtonEvents();
    suspended_ = false;
}

void VolumeKeyShutter::resetStealingVolume() {
    suspended_ = false;
    stopStealingVolumeButtonEvents();
    // From the suspended state the stop above returns at once, so the observer is removed here.
    stopObservingApplication();
}

void VolumeKeyShutter::observeApplication() {
    if (observer_) return;
    observer_ = ApplicationState::shared().observe([this](ApplicationState::State state) {
        if (state == ApplicationState::State::Active) {
            resumeStealingVolumeButtonEvents();
        } else {
            suspendStealingVolumeButtonEvents();
        }
    });
}

void VolumeKeyShutter::stopObservingApplication() {
    if (!observer_) return;
    ApplicationState::shared().removeObserver(observer_);
    observer_ = 0;
}

bool VolumeKeyShutter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holding the key fires once, as repeats go on to the base class.
        if ((key->key() == Qt::Key_VolumeUp || key->key() == kDesktopKey) && !key->isAutoRepeat()) {
            if (volumeUp_) volumeUp_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
