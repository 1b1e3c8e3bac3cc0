/*
 * Runs the real home screen and its capture view through taps and delegate calls, once as a phone
 * and once as a tablet. A test calls open() to build the screen, then usually startCamera() to
 * slide the capture view in. Two kinds of waiting alternate: advance() moves animations on, while
 * the pump helpers let worker jobs and main-queue callbacks deliver shots and button changes.
 * Checks therefore come after the wait that matches their cause, and branches on isPad() cover the
 * places where the two layouts differ.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "capture/CameraView.h"
#include "capture/CameraViewGuideHook.h"
#include "capture/MXShotButton.h"
#include "capture/MakeViewController.h"
#include "capture/QSCameraUtil.h"
#include "capture/QSImagePicker.h"
#include "capture/QSPickerViewController.h"
#include "capture/QSStartButton.h"
#include "capture/RetakePopupViewController.h"
#include "capture/ViewController.h"
#include "engine/MXCore.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/AppPaths.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/SampleCaptureSession.h"
#include "platform/photos/PhotoGridViewController.h"
#include "platform/controller/PopoverController.h"
#include "platform/photos/PhotoPickerController.h"
#include "tests/support/TempDir.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

namespace {

// Keeps the guide steps in a list instead of showing them, so a test can wait for the first step
// or count how often one came up.
class SilentGuide : public CameraViewGuideHook {
public:
    void showGuide(int step) override { steps.push_back(step); }
    void dismissGuide(bool) override {}
    std::vector<int> steps;
};

// The home screen with its real capture view over a small sample camera.
class HomeScreen : public testing_support::ScreenFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The factory has to be in place before open(), which builds the capture view and with it
        // the camera. It returns a new session for every request, so a restarted camera shares
        // none with the previous one.
        platform::CameraSource::setFactoryForTesting([] { return std::make_unique<platform::SampleCaptureSession>(QSize(240, 320), 3); });
    }
    void TearDown() override {
        // Workers finish first, then the callbacks they posted to the main queue run, and only
        // then does the base fixture tear down. In another order a late callback could reach a
        // screen that is already gone.
        MXThreadQueue::sharedInstance().waitForWorkersForTesting();
        testing_support::drainMainQueue();
        ScreenFixture::TearDown();
        platform::CameraSource::setFactoryForTesting({});
    }
    void open(const QString& profile) {
        // Not the first start: no what's-new overlay over the buttons.
        QSFileManager::sharedManager().setPropertyFloat(2.3f, "PROPERTY_KEY_VERSION");
        useProfile(profile);
        // The suite changes device between runs in one process, so the tablet answer is reset
        // after the profile is chosen and before nameForIdiom() picks a layout by it.
        QSDeviceInfo::resetTabletAnswerForTesting();
        // Emptied here so that a layout name found later was requested by this home screen and not
        // by an earlier test.
        platform::LayoutLoader::clearRequestedNames();
        home = new ViewController(platform::LayoutLoader::nameForIdiom("ViewController"));
        window->setRootViewController(new platform::NavigationController(home));
        advance(0.1);
        ASSERT_NE(home->cameraView(), nullptr);
        camera = home->cameraView();
        camera->setGuideHook(&guide);
    }
    // One second covers the whole slide: the start test below finds the capture view at rest after
    // 0.25 + 0.75 seconds.
    void startCamera() {
        tap(centreOf(home->_pBtnStart));
        advance(1.0);
    }
    // A view's centre is given in its superview's coordinates, so the superview does the
    // conversion to the coordinates tap() works with.
    QPointF centreOf(const platform::View* v) const { return v->superview()->convertPointTo(v->center(), nullptr); }
    QRectF windowFrameOf(const platform::View* v) const { return v->superview()->convertRectTo(v->frame(), nullptr); }
    // Waits for the count and for an empty worker queue, so the next tap or check does not overlap
    // with jobs left from the shot. The count must match exactly; one shot too many also makes
    // this fail.
    bool pumpUntilTaken(int count) {
        return testing_support::pumpUntil([&] { return camera->takenCount() == count && MXThreadQueue::sharedInstance().isEmptyQueue(); });
    }

    ViewController* home = nullptr;
    CameraView* camera = nullptr;
    SilentGuide guide;
};

TEST_P(HomeScreen, CaptureViewWaitsOneHeightAboveTheScreen) {
    open(GetParam());
    const QSizeF screen = home->view()->bounds().size();
    // The frame's top is minus its height, so its bottom edge lies on the screen's top edge. With
    // a 568-high view and a shot base of 100, the height is 467 and the frame runs from -467 to 0.
    const double height = screen.height() - home->heightShotBase() - 1;
    EXPECT_EQ(camera->frame(), QRectF(0, -height, screen.width(), height));
    EXPECT_TRUE(camera->isDescendantOf(home->view()));
    EXPECT_NE(camera->camera(), nullptr);
    EXPECT_TRUE(platform::LayoutLoader::requestedNames().contains(platform::LayoutLoader::nameForIdiom("CameraView")));
    const auto& order = home->view()->subviews();
    // A view's index among its siblings is its stacking position: a higher index is drawn later
    // and so lies on top.
    const auto at = [&](const platform::View* v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    EXPECT_GT(at(home->_pMainView), at(camera)) << "the main view covers the capture view";
    EXPECT_GT(at(home->_pBackView), at(camera)) << "the countdown shows over the capture view";
    // The tablet takes the shot counter from the home screen's own label and puts the countdown
    // above the main view too. On the phone the countdown has exactly the capture view's frame.
    if (QSDeviceInfo::isPad()) {
        EXPECT_EQ(camera->takenNumLabel(), home->_pLbTakenCnt);
        EXPECT_GT(at(home->_pBackView), at(home->_pMainView));
    } else {
        EXPECT_EQ(home->_pBackView->frame(), camera->frame());
    }
    // The countdown view lies over the capture view, so it must let touches pass.
    EXPECT_FALSE(home->_pBackView->isUserInteractionEnabled());
}

TEST_P(HomeScreen, StartShowsTheLiveCameraAndTwoShotsLetDoneOpenTheMakeFlow) {
    open(GetParam());
    const QPointF middle(home->view()->bounds().width() / 2, 150);
    // Sampled before the start, as the reference for telling the live picture from the main view
    // at the same spot.
    const QColor mainColour = pixelAt(window->renderImage(), middle);
    tap(centreOf(home->_pBtnStart));
    advance(0.25);
    // The presentation centre is the position during the animation. It travels from minus half the
    // height to plus half the height, for a height of 400 from -200 to 200, so a value strictly
    // between them shows a slide and not a jump.
    const double halfway = camera->presentationCenter().y();
    EXPECT_GT(halfway, -camera->bounds().height() / 2);
    EXPECT_LT(halfway, camera->bounds().height() / 2) << "the capture view slides down";
    advance(0.75);
    EXPECT_EQ(home->curState(), 1);
    EXPECT_DOUBLE_EQ(camera->frame().top(), 0);
    EXPECT_DOUBLE_EQ(home->_pMainView->frame().top(), home->view()->bounds().height() - home->heightShotBase());
    EXPECT_FALSE(home->_pBtnShot->isHidden());
    EXPECT_FALSE(home->_pBtnRight->isEnabled()) << "Done waits for two shots";
    EXPECT_TRUE(camera->isCameraLoaded());
    // The first frame arrives in its own time, hence the pump. Black is ruled out as well, because
    // an empty capture view would also differ from the main view's colour.
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        const QColor shown = pixelAt(window->renderImage(), middle);
        return shown != mainColour && shown != QColor(Qt::black);
    })) << "the live picture fills the capture view";

    tap(centreOf(home->_pBtnShot));
    ASSERT_TRUE(pumpUntilTaken(1));
    // Lets pending callbacks run first; otherwise Done could look disabled just because its change
    // had not been delivered yet.
    testing_support::drainMainQueue();
    EXPECT_FALSE(home->_pBtnRight->isEnabled());
    advance(0.5);
    tap(centreOf(home->_pBtnShot));
    ASSERT_TRUE(pumpUntilTaken(2));
    // The button is waited for separately, since the shot count and the button's state need not
    // change in the same step.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return home->_pBtnRight->isEnabled(); }));
    EXPECT_EQ(camera->takenNumLabel()->text(), "02");

    tap(centreOf(home->_pBtnRight));
    // The cast gives null until the make flow is on top of the navigation stack, so the pump ends
    // when the screen has really changed.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return dynamic_cast<MakeViewController*>(home->navigationController()->topViewController()); }));
    EXPECT_FALSE(camera->isCameraLoaded());
    // The state stays at the camera although the camera itself is unloaded, which is what a later
    // return from the make flow starts from.
    EXPECT_EQ(home->curState(), 1);
}

TEST_P(HomeScreen, PhotoLibraryButtonSqueezesOutAndHidesWhileTheTimerIsOn) {
    open(GetParam());
    startCamera();
    QSWaterDropButton* drop = home->_pBtnLoadPhoto();
    ASSERT_NE(drop, nullptr);
    const bool pad = QSDeviceInfo::isPad();
    EXPECT_DOUBLE_EQ(pad ? drop->bounds().width() : drop->bounds().height(), pad ? 54 : 32);
    EXPECT_EQ(drop->isDirectionDown(), pad);
    EXPECT_EQ(drop->superview(), home->_pBtnShot->superview());
    const QPointF shot = home->_pBtnShot->center();
    const QSizeF shotSize = home->_pBtnShot->bounds().size();
    // The button rests against the shutter, below it on the tablet and to its right on the phone.
    // Its centre lies half its length minus 15 beyond the shutter's edge: 54 / 2 - 15 = 12 on the
    // tablet, 49 / 2 - 15 = 9.5 on the phone. For a shutter 60 wide the phone offset is 30 + 9.5 =
    // 39.5.
    const QPointF target = pad ? QPointF(shot.x(), shot.y() + shotSize.height() / 2 + 54 / 2.0 - 15)
                               : QPointF(shot.x() + shotSize.width() / 2 + 49 / 2.0 - 15, shot.y());
    EXPECT_EQ(home->ptBtnLoadPhoto(), target);
    // Gives the squeeze-out time to end, so that rest holds the final position and can be compared
    // after the button returns.
    advance(1.0);
    const QPointF rest = drop->center();
    EXPECT_FALSE(drop->isHidden());

    tap(centreOf(home->_pBtnLeft));
    // The tag names what the next tap will do, not the present state: with the timer armed it is
    // TagTimerOff, and after switching back it is TagTimerOn.
    EXPECT_EQ(home->_pBtnLeft->tag(), ViewController::TagTimerOff);
    EXPECT_EQ(camera->shotMode(), CameraView::ShotTimerArmed);
    advance(0.4);
    EXPECT_TRUE(drop->isHidden());
    EXPECT_EQ(drop->center(), shot) << "gone into the shutter";

    tap(centreOf(home->_pBtnLeft));
    EXPECT_EQ(home->_pBtnLeft->tag(), ViewController::TagTimerOn);
    EXPECT_EQ(camera->shotMode(), CameraView::ShotSingle);
    // Checked before the clock moves: the button is shown first and then slides out. On the way in
    // it is the other way round, and it is hidden by the end of the movement.
    EXPECT_FALSE(drop->isHidden());
    advance(0.4);
    EXPECT_EQ(drop->center(), rest);
    EXPECT_DOUBLE_EQ(drop->alpha(), 1);
}

TEST_P(HomeScreen, ThePhotoLibraryButtonImportsAPhotoAsTheNextShot) {
    open(GetParam());
    testing_support::TempDir photos;
    QImage photo(300, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(photos.file("1.png")));
    // The library is replaced by a folder with a single picture before the picker opens, so the
    // grid's front cell is bound to be that picture.
    home->photoImport().setLibraryForTesting(platform::PhotoLibrary(photos.path()));
    startCamera();
    advance(1.0);
    tap(centreOf(home->_pBtnLoadPhoto()));
    advance(1.0);
    CameraPhotoImport& import = home->photoImport();
    platform::PhotoPickerController* library = nullptr;
    if (QSDeviceInfo::isPad()) {
        ASSERT_NE(import.popover(), nullptr);
        EXPECT_TRUE(import.popover()->isVisible());
        library = dynamic_cast<platform::PhotoPickerController*>(import.popover()->contentViewController());
        // The session may still be starting or stopping in the background, so the camera must be
        // idle before its running state means anything.
        camera->camera()->waitUntilIdle();
        EXPECT_TRUE(camera->camera()->isSessionRunning()) << "the camera runs beside the popover";
    } else {
        ASSERT_NE(import.picker(), nullptr);
        library = import.picker()->_pImagePicker();
        EXPECT_EQ(home->presentedViewController(), library);
    }
    ASSERT_NE(library, nullptr);
    tap(centreOf(library->grid()->cells().front()));
    advance(1.0);
    // On the tablet the popover closes and the crop screen is presented over home. On the phone it
    // is pushed onto the library's own navigation stack.
    auto* crop = QSDeviceInfo::isPad() ? import.cropController() : dynamic_cast<QSPickerViewController*>(library->topViewController());
    ASSERT_NE(crop, nullptr);
    if (QSDeviceInfo::isPad()) {
        EXPECT_FALSE(import.popover()->isVisible());
        EXPECT_EQ(home->presentedViewController(), crop);
    }
    camera->camera()->waitUntilIdle();
    EXPECT_FALSE(camera->camera()->isSessionRunning()) << "the camera rests while the crop screen covers it";
    tap(centreOf(crop->_pBtnDone()));
    ASSERT_TRUE(pumpUntilTaken(1));
    // The clock advances inside the condition, because the dismissal may begin only after some
    // pumping and then still needs animation time.
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        advance(0.5);
        return home->presentedViewController() == nullptr;
    }));
    camera->camera()->waitUntilIdle();
    EXPECT_TRUE(camera->camera()->isSessionRunning());
    // The imported photo is stored under the same path as a camera shot, as number 1 of the
    // working folder.
    EXPECT_TRUE(QSFileManager::sharedManager().loadData(CameraView::shotPath("instance", 1)).has_value());
}

TEST_P(HomeScreen, HomeWithoutShotsLeavesTheCameraStateAtOnce) {
    open(GetParam());
    startCamera();
    tap(centreOf(camera->homeButton()));
    advance(1.0);
    EXPECT_EQ(home->curState(), 0);
    EXPECT_FALSE(camera->isCameraLoaded());
    EXPECT_DOUBLE_EQ(camera->frame().bottom(), 0) << "back above the screen";
    EXPECT_DOUBLE_EQ(home->_pMainView->frame().top(), 0);
    EXPECT_EQ(home->_pBtnRight->tag(), ViewController::TagSetting);
    EXPECT_TRUE(home->_pBtnShot->isHidden());
    EXPECT_EQ(home->_pBtnLoadPhoto(), nullptr);

    // Starting again after the return also shows that leaving left the screen usable. This time
    // one shot exists, so home must ask and keep the camera state.
    startCamera();
    tap(centreOf(home->_pBtnShot));
    ASSERT_TRUE(pumpUntilTaken(1));
    tap(centreOf(camera->homeButton()));
    advance(0.5);
    ASSERT_NE(camera->retakePopup(), nullptr) << "with a shot the notice asks first";
    EXPECT_EQ(camera->retakePopup()->parentViewController(), home);
    EXPECT_EQ(home->curState(), 1);
}

TEST_P(HomeScreen, ReturnsFromTheMakeFlowStartTheCameraOnceOrResetIt) {
    open(GetParam());
    startCamera();
    // Waits for the first guide step, so that whatever starting the camera does to the buttons is
    // over before Done is enabled by hand.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !guide.steps.empty(); }));
    home->cameraViewNextButtonEnable();
    testing_support::drainMainQueue();
    // With the camera state already active this must change nothing. Done was enabled without two
    // shots, so running the change to the camera again would show as a disabled button.
    home->childViewDismissed(false);
    testing_support::drainMainQueue();
    EXPECT_EQ(home->curState(), 1);
    EXPECT_TRUE(home->_pBtnRight->isEnabled()) << "no change animation, Done stays enabled";
    EXPECT_TRUE(camera->isCameraLoaded());

    camera->btnListner(CameraView::TagShutter);
    ASSERT_TRUE(pumpUntilTaken(1));
    // True means going home for good: the state returns to 0, the shots are dropped and the camera
    // is unloaded.
    home->childViewDismissed(true);
    advance(1.0);
    EXPECT_EQ(home->curState(), 0);
    EXPECT_EQ(camera->takenCount(), 0);
    EXPECT_FALSE(camera->isCameraLoaded());

    // Back to the camera from the main state (a draft's make flow): one start only.
    guide.steps.clear();
    home->childViewDismissed(false);
    testing_support::drainMainQueue();
    EXPECT_EQ(home->curState(), 1);
    // A second start would record step 0 again, so the count tells one start from two.
    EXPECT_EQ(std::count(guide.steps.begin(), guide.steps.end(), 0), 1);
}

TEST_P(HomeScreen, ComingBackToTheHomeScreenForgetsTheEarlierPictureButTheLibraryFlagLastsTheMakeFlow) {
    open(GetParam());
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    ASSERT_TRUE(MXCore::sharedInstance().setPreviewImage(platform::JpegCodec::encode(shot, 0.9f), 0));
    MXProperty::sharedInstance().setLoadedPhoto(true);
    // Pushed without animation, so a short advance is enough for home to be covered. The picture
    // must go on the return, not on leaving.
    home->navigationController()->pushViewController(new platform::ViewController(), false);
    advance(0.1);
    EXPECT_NE(MXCore::sharedInstance().getPreviewImage(0), nullptr) << "kept while another screen covers home";
    home->navigationController()->popViewController(false);
    advance(0.1);
    EXPECT_EQ(MXCore::sharedInstance().getPreviewImage(0), nullptr);
    EXPECT_TRUE(MXProperty::sharedInstance().loadedPhoto()) << "the import screens cover home too";
    home->childViewDismissed(true);
    EXPECT_FALSE(MXProperty::sharedInstance().loadedPhoto()) << "the picture is finished";
}

TEST_P(HomeScreen, TimerEventsChangeTheShutterAndTheLeftButton) {
    open(GetParam());
    startCamera();
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    // Events 0 to 4 are known ones and must not end in a failure line; 7 is outside that range and
    // has to be traced.
    for (int mode = 0; mode <= 4; ++mode) home->cameraViewChangeMode(mode);
    EXPECT_TRUE(lines.empty() || lines.back().find("Failed Line:") == std::string::npos);
    home->cameraViewChangeMode(7);
    // The sink holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    platform::Trace::setSink({});
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Failed Line:"), std::string::npos);
    // Read after event 7, so it also shows that an unknown event leaves the shutter as event 4 set
    // it.
    EXPECT_DOUBLE_EQ(home->_pBtnShot->alpha(), MXShotButton::kDisabledAlpha) << "event 4: more than 26 shots";
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeScreen, testing::Values("phone5", "pad"));

}  // namespace
