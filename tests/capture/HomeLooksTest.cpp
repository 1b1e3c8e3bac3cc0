#include <gtest/gtest.h>

#include <QImage>

#include "capture/CameraTimerPad.h"
#include "capture/CameraView.h"
#include "capture/MXLoadButton.h"
#include "ui/QSButton.h"
#include "capture/QSStartButton.h"
#include "capture/ViewController.h"
#include "tests/capture/HomeScreenFixture.h"

namespace {

class HomeLooks : public testing_support::HomeScreenFixture, public ::testing::WithParamInterface<const char*> {};

// The load-draft button is the red disc it grows from: as wide as it is high where it is drawn.
TEST_P(HomeLooks, TheLoadDraftButtonIsDrawnRound) {
    open(GetParam());
    advance(1);
    MXLoadButton* button = home->pBtnLoadDraft();
    ASSERT_NE(button, nullptr);
    const QImage shot = window->renderImage(1);
    const QRectF frame = button->convertRectTo(button->bounds(), window->view());
    QRect red;
    for (int y = int(frame.top()); y < int(frame.bottom()); ++y) {
        for (int x = int(frame.left()); x < int(frame.right()); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 110 && qBlue(p) < 90) red |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.width(), red.height(), 2);
    EXPECT_GE(red.width(), frame.width() - 4);
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeLooks, ::testing::Values("phone", "phone5", "pad"));

}  // namespace

namespace {

class HomeTimerLooks : public testing_support::HomeScreenFixture {};

// On the tablet the timer pad opens above the strip like a popover whose tail points down at
// the timer button.
TEST_F(HomeTimerLooks, TheTabletTimerPadsTailPointsAtTheTimerButton) {
    open("pad");
    tap(centreOf(home->_pBtnStart));
    advance(2);
    tap(centreOf(home->_pBtnLeft));
    advance(2);
    const CameraTimerPad& pad = home->cameraView()->timerPad();
    ASSERT_FALSE(pad._pTimerView->isHidden());
    platform::View* tail = pad._pTimerTail;
    const QRectF tailOnScreen = tail->convertRectTo(tail->bounds(), window->view());
    const QRectF button = home->_pBtnLeft->convertRectTo(home->_pBtnLeft->bounds(), window->view());
    EXPECT_NEAR(tailOnScreen.center().x(), button.center().x(), 2);
    EXPECT_LE(tailOnScreen.bottom(), button.top() + 1);
    // The tail is drawn there, over the camera's picture.
    const QImage shot = window->renderImage(1);
    if (qEnvironmentVariableIsSet("MX_LOOKS_DIR")) shot.save(qEnvironmentVariable("MX_LOOKS_DIR") + "/timer-pad.png");
    tail->setHidden(true);
    const QImage without = window->renderImage(1);
    tail->setHidden(false);
    const QPoint middle = tailOnScreen.center().toPoint() - QPoint(0, 2);
    EXPECT_NE(shot.pixel(middle), without.pixel(middle));
}

}  // namespace
