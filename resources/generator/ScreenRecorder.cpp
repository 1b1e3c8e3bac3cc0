/*
 * Plays a window one fixed clock step at a time and saves what it draws. Recording and waiting
 * both go through step, which runs pending events, waits out busy work, moves the shared clock and
 * saves a numbered frame if asked. settleUntil is measured in real time and leaves the clock where
 * it stands, so step can use it to wait for other threads.
 */
#include "resources/generator/ScreenRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include "platform/Clock.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

ScreenRecorder::ScreenRecorder(platform::Window& window, QString folder, double framesPerSecond, double scale)
    : window_(window), folder_(std::move(folder)), stepSeconds_(1.0 / framesPerSecond), scale_(scale) {
    QDir().mkpath(folder_);
}

// An event handler may post further events, so repeated passes let short chains finish within one
// step.
void ScreenRecorder::runEvents() {
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::sendPostedEvents();
    }
}

void ScreenRecorder::step(bool keep) {
    // What the camera's thread posts (a focus square, a preview) lands before the clock moves.
    QThread::msleep(10);
    runEvents();
    // The wait comes before the clock moves, so slow work costs real time but no frames. After 120
    // real seconds the step goes on regardless.
    if (busy_) {
        settleUntil([this] { return !busy_(); }, 120);
        runEvents();
    }
    platform::Clock::shared().advance(stepSeconds_);
    // The number is padded to five digits, so frame 7 becomes frame_00007.png and names sort in
    // playing order.
    if (keep) frame().save(QString("%1/frame_%2.png").arg(folder_).arg(frames_++, 5, 10, QChar('0')));
}

QImage ScreenRecorder::frame() { return window_.renderImage(scale_).convertToFormat(QImage::Format_RGB888); }

QImage ScreenRecorder::still(double scale) { return window_.renderImage(scale).convertToFormat(QImage::Format_RGB888); }

void ScreenRecorder::record(double seconds) {
    // A partial step counts as a whole one: at 4 frames per second, 0.5 seconds give two frames
    // and 0.6 give three.
    for (double t = 0; t < seconds; t += stepSeconds_) step(true);
}

bool ScreenRecorder::recordUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0; t < seconds; t += stepSeconds_) {
        if (condition()) return true;
        step(true);
    }
    return condition();
}

bool ScreenRecorder::waitUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0; t < seconds; t += stepSeconds_) {
        if (condition()) return true;
        step(false);
    }
    return condition();
}

bool ScreenRecorder::settleUntil(const std::function<bool()>& condition, double seconds) {
    QElapsedTimer wall;
    wall.start();
    while (!condition()) {
        if (wall.elapsed() > seconds * 1000) return false;
        runEvents();
        QThread::msleep(2);
    }
    return true;
}

void ScreenRecorder::tap(platform::View* view) {
    if (!view) return;
    platform::TouchSimulator(window_).tap(view->convertPointTo(view->bounds().center(), window_.view()));
}

void ScreenRecorder::stroke(const std::vector<QPointF>& points) {
    if (points.empty()) return;
    platform::TouchSimulator finger(window_);
    finger.press(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        finger.moveTo(points[i]);
        // Seven points give frames after points 3 and 6, counted from 0.
        if (i % 3 == 0) step(true);
    }
    finger.release(points.back());
}
