#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <functional>

namespace platform {
class View;
class Window;
}

// Drives the application's window on the stepped clock, as a user would, and writes what it
// shows as numbered frames: each frame is one step of the clock at the movie's rate.
class ScreenRecorder {
public:
    ScreenRecorder(platform::Window& window, QString folder, double framesPerSecond, double scale);

    // Work on other threads the next step waits for, so that every run records the same frames.
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

    // Lets the screens run for the time given, one frame per step.
    void record(double seconds);
    // Runs until the condition holds (at most the time given), recording while it waits.
    bool recordUntil(const std::function<bool()>& condition, double seconds);
    // Runs without recording.
    bool waitUntil(const std::function<bool()>& condition, double seconds);
    // Runs events, with the clock held, until the condition holds (at most the given seconds of
    // real time): for what comes from other threads.
    bool settleUntil(const std::function<bool()>& condition, double seconds);

    void tap(platform::View* view);
    // A finger drawn through the points (window coordinates), a frame every few moves.
    void stroke(const std::vector<QPointF>& points);

    QImage frame();
    // The window as it stands, at the scale given.
    QImage still(double scale);
    int frameCount() const { return frames_; }

private:
    void step(bool keep);
    void runEvents();

    platform::Window& window_;
    QString folder_;
    double stepSeconds_;
    double scale_;
    int frames_ = 0;
    std::function<bool()> busy_;
};
