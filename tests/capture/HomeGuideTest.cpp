/*
 * Walks a new user's path through the startup guide on three device profiles, from the start
 * button to the hint at Done. Steps appear as the clock and the main queue move on, so the test
 * waits for a step by its tag before touching it. A step's look is judged from two pictures of the
 * window, one with the step and one without. The order matters: the Done hint is looked for once
 * three shots have been counted and the worker queue is empty.
 */
#include <gtest/gtest.h>

#include "capture/CameraView.h"
#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "capture/ViewController.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "guides/MXStartupGuide.h"
#include "guides/MXTouchToCloseView.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/SampleCaptureSession.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/Button.h"
#include "tests/guides/GuideFitChecks.h"
#include "tests/capture/HomeScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"

namespace {

// The first-use guide as a new user meets it: the real home screen and capture view over the
// sample camera, with the guide setting on, driven through the window.
class HomeGuide : public testing_support::HomeScreenFixture, public testing::WithParamInterface<const char*> {
protected:
    // The sample camera factory is installed before the screen opens, and the guide setting is
    // turned on before the test taps the start button. The old setting is read first so that
    // TearDown can write it back.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        platform::CameraSource::setFactoryForTesting([] { return std::make_unique<platform::SampleCaptureSession>(); });
        open(GetParam());
        guideWasOn = MXProperty::sharedInstance().guideOnOff();
        MXProperty::sharedInstance().setProperty(PROPERTY_GUIDE, true);
    }
    // The guide is dismissed and the workers and main queue run dry while the home screen still
    // exists, so that late work does not meet a screen already torn down. The process-wide
    // settings are put back after that, because later tests share them.
    void TearDown() override {
        MXStartupGuide::sharedInstance().dismissGuide(false);
        MXThreadQueue::sharedInstance().waitForWorkersForTesting();
        testing_support::drainMainQueue();
        HomeScreenFixture::TearDown();
        platform::CameraSource::setFactoryForTesting({});
        MXProperty::sharedInstance().setProperty(PROPERTY_GUIDE, guideWasOn);
        QSDeviceInfo::resetTabletAnswerForTesting();
    }

    // Converting to a null view puts views with different parents into one coordinate space, so
    // their areas can be compared.
    QRectF areaOf(const platform::View* v) const { return v->convertRectTo(v->bounds(), nullptr); }

    // The wait moves the clock itself by 0.05 s a try, since the step's animation would otherwise
    // stand still. Its result is not used: the guide is asked again after the extra second, so a
    // step that never came and one that has already moved on both give null.
    MXTouchToCloseView* shownStep(int step) {
        testing_support::pumpUntil([&] {
            advance(0.05);
            MXTouchToCloseView* base = MXStartupGuide::sharedInstance().currentGuideView();
            return base && base->tag() == step;
        });
        advance(1.0);  // popped in and settled
        MXTouchToCloseView* base = MXStartupGuide::sharedInstance().currentGuideView();
        return base && base->tag() == step ? base : nullptr;
    }

    // The step as drawn over the camera, checked against the same screen without it.
    void expectStepFits(MXTouchToCloseView* base, const std::string& what) {
        // The step is hidden only for the second picture and shown again at once, because the test
        // goes on to use the screen. The two pictures differ where the step is drawn.
        const QImage shot = window->renderImage();
        base->setHidden(true);
        const QImage behind = window->renderImage();
        base->setHidden(false);
        const testing_support::GuidePieces pieces = testing_support::GuidePieces::of(base);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_FALSE(pieces.labels.empty()) << what;
        pieces.expectFit(*window, shot, behind, platform::DeviceProfile::current().scale, what);
    }

    bool guideWasOn = true;
};

// Welcome, OK, the first-shot step, three shots and the Done hint: each box whole on the
// screen, and the Done hint's pointer drawn on the screen, aimed down at the Done button.
TEST_P(HomeGuide, FirstShotAndDoneHintStepsFitTheScreenAndThePointerAimsAtDone) {
    tap(centreOf(home->_pBtnStart));
    MXTouchToCloseView* welcome = shownStep(StartupGuideStepWelcome);
    ASSERT_NE(welcome, nullptr);
    platform::Button* ok = nullptr;
    platform::Button* skip = nullptr;
    // The buttons are told apart by depth: one lying directly in the step is taken as SKIP, one
    // inside a piece of it as OK. With several at the same depth the last one wins, so a change in
    // nesting breaks this search.
    for (platform::View* piece : welcome->subviews()) {
        if (auto* button = qobject_cast<platform::Button*>(piece)) skip = button;
        for (platform::View* part : piece->subviews()) {
            if (auto* button = qobject_cast<platform::Button*>(part)) ok = button;
        }
    }
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(areaOf(skip).intersects(areaOf(home->_pBtnShot))) << "SKIP is drawn over the shutter";

    tap(centreOf(ok));
    MXTouchToCloseView* first = shownStep(StartupGuideStepFirstShot);
    ASSERT_NE(first, nullptr);
    expectStepFits(first, "step 1");

    CameraView* camera = home->cameraView();
    for (int shot = 1; shot <= 3; ++shot) {
        tap(centreOf(home->_pBtnShot));
        // Both conditions are needed: the count shows that the shot was taken, the empty queue
        // that its background work is done before the next tap. The count must match exactly, so a
        // tap that took two shots fails here.
        ASSERT_TRUE(testing_support::pumpUntil(
            [&] { return camera->takenCount() == shot && MXThreadQueue::sharedInstance().isEmptyQueue(); }));
        advance(0.5);
    }
    MXTouchToCloseView* doneHint = shownStep(StartupGuideStepDoneHint);
    ASSERT_NE(doneHint, nullptr);
    expectStepFits(doneHint, "step 4");

    const testing_support::GuidePieces pieces = testing_support::GuidePieces::of(doneHint);
    ASSERT_EQ(pieces.pointers.size(), 1u);
    const QRectF pointer = areaOf(pieces.pointers.front());
    const QRectF done = areaOf(home->_pBtnRight);
    // The same button opens the settings on the plain home screen, so the tag confirms that it now
    // stands for Done.
    EXPECT_EQ(home->_pBtnRight->tag(), ViewController::TagDone);
    EXPECT_GE(pointer.center().x(), done.left());
    EXPECT_LE(pointer.center().x(), done.right()) << "the tip lies over Done";
    // The pointer's bottom edge is its tip, and y grows downwards. With Done's top at 500 and a
    // height of 40, the tip must lie between 440 and 520.
    EXPECT_LE(pointer.bottom(), done.top() + done.height() / 2) << "the tip stops above Done's middle";
    EXPECT_GE(pointer.bottom(), done.top() - 60) << "and close to it";
}

// The generator names the runs after their profile, such as "phone5", instead of by index.
INSTANTIATE_TEST_SUITE_P(Devices, HomeGuide, ::testing::Values("phone", "phone5", "pad"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

