#include <gtest/gtest.h>

#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "capture/ViewController.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"

namespace {

// Records what the home screen asks of the capture view.
class RecordingCamera : public HomeCameraPort {
public:
    explicit RecordingCamera(std::vector<QString>* calls) : calls_(calls) {}
    void startCamera() override { calls_->push_back("start"); }
    void stopCamera() override { calls_->push_back("stop"); }
    void resetCamera() override { calls_->push_back("reset"); }
    void btnListner(int tag) override { calls_->push_back(QString::number(tag)); }

private:
    std::vector<QString>* calls_;
};

class HomeScreen : public testing_support::ScreenFixture, public testing::WithParamInterface<const char*> {
protected:
    void open(const QString& profile) {
        // Not the first start: no what's-new overlay over the buttons.
        QSFileManager::sharedManager().setPropertyFloat(2.3f, "PROPERTY_KEY_VERSION");
        useProfile(profile);
        QSDeviceInfo::resetTabletAnswerForTesting();
        home = new ViewController(platform::LayoutLoader::nameForIdiom("ViewController"),
                                  std::make_unique<RecordingCamera>(&calls));
        window->setRootViewController(new platform::NavigationController(home));
        advance(0.1);
    }
    QPointF centreOf(platform::View* v) const { return v->superview()->convertPointTo(v->center(), nullptr); }

    ViewController* home = nullptr;
    std::vector<QString> calls;
};

TEST_P(HomeScreen, StartGoesToCameraStateAndHomeComesBack) {
    open(GetParam());
    ASSERT_NE(home->_pBtnStart, nullptr);
    EXPECT_EQ(home->curState(), 0);
    EXPECT_TRUE(home->_pBtnShot->isHidden());
    EXPECT_EQ(home->_pBtnRight->tag(), ViewController::TagSetting);

    tap(centreOf(home->_pBtnStart));
    advance(1.0);
    EXPECT_EQ(home->curState(), 1);
    EXPECT_FALSE(home->_pBtnShot->isHidden());
    EXPECT_TRUE(home->_pBtnStart->isHidden());
    EXPECT_EQ(home->_pBtnRight->tag(), ViewController::TagDone);
    EXPECT_FALSE(home->_pBtnRight->isEnabled());
    const double windowHeight = home->view()->bounds().height();
    EXPECT_DOUBLE_EQ(home->_pMainView->frame().top(), windowHeight - home->heightShotBase());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "start");

    home->cameraViewNextButtonEnable();
    testing_support::drainMainQueue();
    EXPECT_TRUE(home->_pBtnRight->isEnabled());

    tap(centreOf(home->_pBtnShot));
    EXPECT_EQ(calls.back(), "223");

    home->cameraViewGoToHome();
    EXPECT_EQ(home->curState(), 0);
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_DOUBLE_EQ(home->_pMainView->frame().top(), 0);
    EXPECT_EQ(home->_pBtnRight->tag(), ViewController::TagSetting);
    EXPECT_TRUE(home->_pBtnRight->isEnabled());
}

TEST_P(HomeScreen, TimerButtonTogglesBetweenOnAndOff) {
    open(GetParam());
    home->transitionViewTo(1, false);
    tap(centreOf(home->_pBtnLeft));
    EXPECT_EQ(calls.back(), "230");
    EXPECT_EQ(home->_pBtnLeft->tag(), ViewController::TagTimerOff);
    tap(centreOf(home->_pBtnLeft));
    EXPECT_EQ(calls.back(), "231");
    EXPECT_EQ(home->_pBtnLeft->tag(), ViewController::TagTimerOn);
}

TEST_P(HomeScreen, BackToCameraKeepsCameraStateAndRestartsCamera) {
    open(GetParam());
    home->transitionViewTo(1, false);
    home->cameraViewNextButtonEnable();
    testing_support::drainMainQueue();
    calls.clear();
    home->childViewDismissed(false);
    EXPECT_EQ(home->curState(), 1);
    EXPECT_TRUE(home->_pBtnRight->isEnabled());
    EXPECT_EQ(calls, std::vector<QString>{"start"});

    calls.clear();
    home->childViewDismissed(true);
    EXPECT_EQ(home->curState(), 0);
    EXPECT_EQ(calls, (std::vector<QString>{"stop", "reset"}));
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeScreen, testing::Values("phone5", "pad"));

}  // namespace
