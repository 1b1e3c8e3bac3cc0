/*
 * Sends key events to a plain widget and counts the shots through one chain of states: not
 * listening, listening, suspended, active again and stopped. The checks build on each other, with
 * the count going from 0 to 2 and then to 3.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "capture/VolumeKeyShutter.h"

using platform::ApplicationState;

namespace {

void pressKey(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the count can be checked straight away.
    QApplication::sendEvent(&target, &press);
}

TEST(VolumeKeyShutter, VolumeUpAndTheDesktopKeyShootOnlyWhileListeningAndActive) {
    QWidget target;
    int shots = 0;
    VolumeKeyShutter shutter([&] { ++shots; });
    pressKey(target, Qt::Key_VolumeUp);
    EXPECT_EQ(shots, 0) << "not listening yet";

    shutter.startStealingVolumeButtonEvents();
    // Starting twice must not add a second listener, or the two presses below would give four
    // shots.
    shutter.startStealingVolumeButtonEvents();
    pressKey(target, Qt::Key_VolumeUp);
    pressKey(target, VolumeKeyShutter::kDesktopKey);
    pressKey(target, Qt::Key_VolumeDown);
    EXPECT_EQ(shots, 2) << "one shot a press; volume-down takes none";

    // This state is shared by the whole process, so the test sets it back to Active before it
    // ends.
    ApplicationState::shared().set(ApplicationState::State::Inactive);
    EXPECT_TRUE(shutter.isSuspended());
    pressKey(target, Qt::Key_VolumeUp);
    EXPECT_EQ(shots, 2);
    ApplicationState::shared().set(ApplicationState::State::Active);
    EXPECT_FALSE(shutter.isSuspended());
    EXPECT_TRUE(shutter.isStealingVolumeButtons());
    pressKey(target, Qt::Key_VolumeUp);
    EXPECT_EQ(shots, 3);

    shutter.stopStealingVolumeButtonEvents();
    pressKey(target, Qt::Key_VolumeUp);
    ApplicationState::shared().set(ApplicationState::State::Inactive);
    ApplicationState::shared().set(ApplicationState::State::Active);
    pressKey(target, Qt::Key_VolumeUp);
    EXPECT_EQ(shots, 3) << "a stopped listener does not come back with the application";
}

}  // namespace
