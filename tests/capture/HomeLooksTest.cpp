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
