#include "tests/support/MainQueuePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace testing_support {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMilliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

void drainMainQueue(int milliseconds) {
    // A number of passes as well as a time: each pass runs what the previous one posted, and a
    // loaded machine can spend the whole time span in one pass.
    constexpr int kMinimumPasses = 10;
    QElapsedTimer timer;
    timer.start();
    for (int pass = 0; pass < kMinimumPasses || timer.elapsed() < milliseconds; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace testing_support
