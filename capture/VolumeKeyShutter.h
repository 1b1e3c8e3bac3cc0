#pragma once

#include <QObject>
#include <functional>

#include "platform/controller/ApplicationState.h"

// The hardware shutter: the keyboard's volume-up key, and on desktops without one the F9 key,
// press the shutter while the capture view listens. Listening is suspended while the
// application is inactive and resumes when it becomes active again.
class VolumeKeyShutter : public QObject {
    Q_OBJECT

public:
    static constexpr int kDesktopKey = Qt::Key_F9;

    explicit VolumeKeyShutter(std::function<void()> volumeUp);
    ~VolumeKeyShutter() override;

    void startStealingVolumeButtonEvents();
    void stopStealingVolumeButtonEvents();
    void suspendStealingVolumeButtonEvents();
    void resumeStealingVolumeButtonEvents();
    void resetStealingVolume();

    bool isStealingVolumeButtons() const { return stealing_; }
    bool isSuspended() const { return suspended_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observeApplication();
    void stopObservingApplication();

    std::function<void()> volumeUp_;
    bool stealing_ = false;
    bool suspended_ = false;
    platform::ApplicationState::ObserverId observer_ = 0;
};
