/*
 * Checks how the capture view lays out and moves its controls on phones and on the tablet: the
 * timer pad, the taken count above it and the focus square. The fixture loads the view for a
 * profile, gives it the helpers it needs and puts it on the window. The tests then press by tag or
 * by tap, advance the clock and compare frames. Presentation values show where an animation is at
 * the moment, plain frames where it ends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "capture/CameraView.h"
#include "capture/CameraViewDelegate.h"
#include "capture/CameraViewGuideHook.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/camera/SampleCaptureSession.h"
#include "platform/view/ImageView.h"
#include "tests/capture/WrappedCamera.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

using testing_support::pumpUntil;

namespace {

// Keeps the mode events and ignores the rest. In these tests 1 comes with the timer switched on, 0
// with it switched off, 2 when a run starts and 3 when it stops.
class ModeRecorder : public CameraViewDelegate {
public:
    void cameraViewGoToHome() override {}
    void cameraViewShotDone(const QString&) override {}
    void cameraViewNextButtonEnable() override {}
    void cameraViewChangeMode(int event) override { events.push_back(event); }
    std::vector<int> events;
};

class SilentGuide : public CameraViewGuideHook {
public:
    void showGuide(int) override {}
    void dismissGuide(bool) override {}
};

// The capture view of the device's interface file, framed as the home screen frames it.
class CameraControls : public testing_support::ScreenFixture {
protected:
    // Called by each test and not from SetUp, because profile and height differ. The profile must
    // be set before the view is loaded, since the layout is picked for the device. The width comes
    // from the window, the height from the caller.
    void open(const QString& profile, double height) {
        useProfile(profile);
        QSDeviceInfo::resetTabletAnswerForTesting();
        view = CameraView::loadFromLayout();
        ASSERT_NE(view, nullptr);
        view->setFrame(QRectF(0, 0, window->bounds().width(), height));
        window->view()->addSubview(view);
        view->setDelegate(&recorder);
        view->setGuideHook(&guide);
        backdrop = new platform::View(QRectF(0, 0, 10, 10));
        // Starts hidden, as the view itself uncovers it for a run and hides it at the end.
        backdrop->setHidden(true);
        window->view()->addSubview(backdrop);
        view->setTimerShotBackView(backdrop);
        // The count-down digits live in the window, as the screen's own do, and go with it.
        auto* digits = new QSLabel(QRectF(0, 0, 10, 10));
        window->view()->addSubview(digits);
        view->setTimerCnt(digits);
    }
    // Workers may post to the main queue, so they finish first; the queue is then drained while
    // the view and its recorders still exist, before the fixture is torn down.
    void TearDown() override {
        MXThreadQueue::sharedInstance().waitForWorkersForTesting();
        testing_support::drainMainQueue();
        ScreenFixture::TearDown();
    }
    // A centre is given in the superview's coordinates, so the conversion starts there. A null
    // target means the window, which is what tap() takes.
    QPointF centreOf(const platform::View* v) const { return v->superview()->convertPointTo(v->center(), nullptr); }
    // Converts to the capture view's coordinates instead, so frames of controls at different
    // depths can be compared with the view's height.
    QRectF frameOf(const platform::View* v) const { return v->superview()->convertRectTo(v->frame(), view); }
    const CameraTimerPad& pad() const { return view->timerPad(); }

    CameraView* view = nullptr;
    platform::View* backdrop = nullptr;
    // The view holds on to these two until teardown, so they belong to the fixture and not to a
    // test's local scope.
    ModeRecorder recorder;
    SilentGuide guide;
};

TEST_F(CameraControls, PhonePadSlidesUpCollapsesToItsToggleAndLeavesWithTheTakenCountAboveIt) {
    open("phone5", 471);
    const double h = 471;
    const double padHeight = pad()._pTimerView->bounds().height();
    const double toggleHeight = view->timerPadToggle()->bounds().height();
    const platform::View* count = view->takenCountView();
    EXPECT_DOUBLE_EQ(frameOf(pad()._pTimerView).top(), h) << "out of sight while the timer is off";
    // 20 points above the bottom edge, which the pad covers once it is up. View and window share
    // their origin, so the same point serves for the drawn picture, black here while the pad is
    // away.
    const QPointF inPad(20, h - 20);
    EXPECT_EQ(pixelAt(window->renderImage(), inPad), QColor(Qt::black));

    view->btnListner(CameraView::TagTimerOn);
    EXPECT_EQ(recorder.events, std::vector<int>{1});
    advance(0.2);
    // y grows downwards, so a larger presentation y means that the pad is still below its final
    // place.
    EXPECT_GT(pad()._pTimerView->presentationCenter().y(), pad()._pTimerView->center().y()) << "still sliding";
    advance(0.3);
    EXPECT_DOUBLE_EQ(frameOf(pad()._pTimerView).bottom(), h);
    // The count keeps 10 points above the pad's top edge: a pad 100 high would put its bottom at
    // 471 - 100 - 10 = 361.
    EXPECT_DOUBLE_EQ(frameOf(count).bottom(), h - padHeight - 10);
    EXPECT_EQ(view->shotMode(), CameraView::ShotTimerArmed);
    EXPECT_NE(pixelAt(window->renderImage(), inPad), QColor(Qt::black)) << "the pad is drawn at the bottom";

    // One tap on the toggle: the tag it carries before the tap, where the pad's top lies
    // afterwards, and whether the face for a folded pad is then the visible one.
    struct Step {
        int tagBefore;
        double padTop;
        bool showFace;
    };
    // The first tap leaves just a strip as high as the toggle in view, the second brings the whole
    // pad back, so the steps must stay in this order.
    for (const Step& step : {Step{CameraView::TagPadOpen, h - toggleHeight, true}, Step{CameraView::TagPadCollapsed, h - padHeight, false}}) {
        EXPECT_EQ(view->timerPadToggle()->tag(), step.tagBefore);
        tap(centreOf(view->timerPadToggle()));
        advance(0.5);
        EXPECT_DOUBLE_EQ(frameOf(pad()._pTimerView).top(), step.padTop);
        EXPECT_DOUBLE_EQ(frameOf(count).bottom(), step.padTop - 10);
        EXPECT_EQ(pad()._pViewOptionShow->isHidden(), !step.showFace);
        EXPECT_EQ(pad()._pViewOptionHide->isHidden(), step.showFace);
    }

    view->btnListner(CameraView::TagTimerOff);
    advance(0.5);
    EXPECT_EQ(recorder.events, (std::vector<int>{1, 0}));
    EXPECT_DOUBLE_EQ(frameOf(pad()._pTimerView).top(), h);
    EXPECT_DOUBLE_EQ(frameOf(count).bottom(), h - 10);
    EXPECT_EQ(view->shotMode(), CameraView::ShotSingle);
}

TEST_F(CameraControls, ARunFoldsThePadAndTheToggleOrTimerOffStopItFirst) {
    open("phone5", 471);
    for (int endingTag : {int(CameraView::TagPadCollapsed), int(CameraView::TagTimerOff)}) {
        SCOPED_TRACE(endingTag);
        // Cleared so that the positions in the list start again at 0 on the second pass.
        recorder.events.clear();
        view->btnListner(CameraView::TagTimerOn);
        advance(0.5);
        view->cameraShotClicked();
        advance(0.5);
        EXPECT_EQ(view->shotMode(), CameraView::ShotCounting);
        EXPECT_EQ(view->timerPadToggle()->tag(), CameraView::TagPadCollapsed) << "the run folds the pad";
        EXPECT_TRUE(view->isCounting());

        view->btnListner(endingTag);
        EXPECT_FALSE(view->isCounting());
        EXPECT_TRUE(backdrop->isHidden());
        // Positions 0 and 1 hold the timer's switching on and the run's start. Switching the timer
        // off adds an event of its own after the stop, so this position is compared and not the
        // whole list.
        EXPECT_EQ(recorder.events[2], 3) << "stopped as STOP stops it";
        const int expectedMode = endingTag == CameraView::TagTimerOff ? CameraView::ShotSingle : CameraView::ShotTimerArmed;
        EXPECT_EQ(view->shotMode(), expectedMode);
        // As long as the default interval of 10 s, so a countdown left running would reach its
        // shot.
        advance(10);
        EXPECT_EQ(view->capturesInFlight(), 0) << "no clock left to shoot";
        // Ending by the toggle leaves the timer armed. It is switched off here so that both passes
        // begin from the same state.
        if (endingTag != CameraView::TagTimerOff) view->btnListner(CameraView::TagTimerOff);
        view->resetValues();
    }
}

TEST_F(CameraControls, TabletPadPopsInShrinksToItsCornerAndBouncesAwayRestored) {
    open("pad", 937);
    platform::View* box = pad()._pTimerView;
    // The pad's full frame, the reference for the places it returns to below.
    const QRectF origin = pad().originFrame();
    EXPECT_TRUE(box->isHidden());

    view->btnListner(CameraView::TagTimerOn);
    EXPECT_FALSE(box->isHidden());
    // m11 is the horizontal scale. The presentation transform is read, as the pad has only begun
    // to grow.
    EXPECT_NEAR(box->presentationTransform().m11(), 0.1, 0.02) << "pops in from a tenth";
    advance(0.6);
    EXPECT_TRUE(box->transform().isIdentity());
    EXPECT_EQ(box->frame(), origin);
    EXPECT_TRUE(pad()._pLbShowOption->isHidden());

    tap(centreOf(view->timerPadToggle()));
    advance(0.5);
    // The pad shrinks towards its lower right corner, so the size changes while that corner stays
    // put. The container inside is two points smaller each way.
    const QRectF tab = box->frame();
    EXPECT_EQ(tab.size(), QSizeF(150, 49));
    EXPECT_EQ(tab.bottomRight(), origin.bottomRight());
    EXPECT_FALSE(pad()._pLbShowOption->isHidden());
    EXPECT_DOUBLE_EQ(pad()._pLbShowOption->alpha(), 1);
    EXPECT_TRUE(pad()._pTimerContents->isHidden());
    EXPECT_EQ(pad()._pTimerContainer->bounds().size(), QSizeF(148, 47));
    EXPECT_TRUE(box->bounds().contains(pad()._pTimerOnOff->frame())) << "the toggle stays on the tab";

    view->btnListner(CameraView::TagTimerOff);
    EXPECT_FALSE(box->isHidden()) << "bounces away first";
    advance(1.0);
    EXPECT_TRUE(box->isHidden());
    // The full frame and the contents come back although the pad was folded when it left, so the
    // next time it opens whole.
    EXPECT_EQ(box->frame(), origin);
    EXPECT_FALSE(pad()._pTimerContents->isHidden());
    EXPECT_EQ(pad()._pTimerTail->frame().topLeft(), QPointF(130, origin.height() - 1));
}

TEST_F(CameraControls, FocusSquareBigAtTheStartSmallWhereTouchedThenGone) {
    open("phone5", 482);
    auto camera = wrapCamera<platform::SampleCaptureSession>(kBackCamera, {});
    view->setCameraForTesting(std::move(camera.util));
    view->startCamera();
    // The camera comes up in the background, so the square has to be waited for. It sits in the
    // middle of the 320 by 482 view.
    ASSERT_TRUE(pumpUntil([&] { return view->focusSquare() != nullptr; }));
    EXPECT_EQ(view->focusSquare()->center(), QPointF(160, 241));
    EXPECT_EQ(view->focusSquare()->bounds().size(), QSizeF(134, 134));

    tap({80, 300});
    ASSERT_EQ(view->focusPoint(), QPointF(80, 300));
    // The large square from the start may still be there, so the wait is for the width of the
    // touched one.
    ASSERT_TRUE(pumpUntil([&] { return view->focusSquare() && view->focusSquare()->bounds().width() == 72; }));
    // Turns null by itself once the square is deleted, which the end of the test relies on.
    QPointer<platform::ImageView> square(view->focusSquare());
    // (80, 300) is the point (300 / 482, 0.75) across the sensor, and back at the touch.
    EXPECT_NEAR(square->center().x(), 80, 1e-9);
    // The touch is divided by the view's size and multiplied back, which may leave a rounding
    // error, so exact equality is not asked for.
    EXPECT_NEAR(square->center().y(), 300, 1e-9);
    EXPECT_NEAR(square->presentationBounds().width(), 148, 1e-9) << "it starts large";
    EXPECT_DOUBLE_EQ(square->presentationAlpha(), 0.3);
    advance(0.2);
    EXPECT_DOUBLE_EQ(square->presentationAlpha(), 1.0);
    advance(0.7);
    EXPECT_LT(square->presentationAlpha(), 1.0) << "fading after the wait";
    advance(0.2);
    // An object deleted later goes when its deferred event is handled, and advancing the clock
    // does not do that, so those events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(square.isNull());
}

// Setting the frame alone must place everything: no button is pressed and no time passes between
// open() and the checks.
TEST_F(CameraControls, NewFrameLaysOutPreviewOverlayGridAndTakenCount) {
    open("phone", 393);
    EXPECT_EQ(view->preView()->frame(), QRectF(0, 0, 320, 393));
    EXPECT_EQ(view->overlayView()->frame(), view->preView()->frame());
    EXPECT_EQ(view->gridView()->frame(), view->preView()->frame());
    EXPECT_DOUBLE_EQ(view->takenCountView()->frame().bottom(), 393 - 10);
    EXPECT_DOUBLE_EQ(pad()._pTimerView->frame().top(), 393) << "the hidden pad waits below the new bottom";
}

}  // namespace
