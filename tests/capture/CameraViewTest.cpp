/*
 * Follows the capture view from the shutter to the stored file, and through timer runs, imports,
 * leaving and returning. The fixture attaches recorders for delegate calls, guide steps and
 * sounds, and openCamera() puts a sample session behind the view. Two kinds of waiting meet here:
 * countdowns and animations follow the test clock moved by advance(), while captures and file
 * writing go through queues that pumpUntil() waits for. A test that mixes them has to let a
 * picture arrive before it moves the clock for the next countdown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

#include "capture/CameraTimerPad.h"
#include "capture/CameraView.h"
#include "capture/CameraViewDelegate.h"
#include "capture/CameraViewGuideHook.h"
#include "capture/RetakePopupViewController.h"
#include "capture/VolumeKeyShutter.h"
#include "platform/controller/ViewController.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/camera/SampleCaptureSession.h"
#include "platform/view/ImageView.h"
#include "tests/capture/WrappedCamera.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

using platform::SampleCaptureSession;
using testing_support::pumpUntil;

namespace {

// Keeps home and done calls as text in the order they came, so one comparison checks both what was
// called and when; mode events go into a list of their own.
class RecordingCameraViewDelegate : public CameraViewDelegate {
public:
    void cameraViewGoToHome() override { calls << "home"; }
    void cameraViewShotDone(const QString& folder) override { calls << "done " + folder; }
    void cameraViewNextButtonEnable() override { nextEnabled = true; }
    void cameraViewChangeMode(int event) override { events.push_back(event); }
    QStringList calls;
    std::vector<int> events;
    // Atomic, so a worker may set it while the test's thread reads it. The two lists are plain and
    // rely on calls from the main thread.
    std::atomic<bool> nextEnabled{false};
};

// Records each step shown, in order and with repeats, and counts the dismissals.
class RecordingGuide : public CameraViewGuideHook {
public:
    void showGuide(int step) override { steps.push_back(step); }
    void dismissGuide(bool) override { ++dismissals; }
    std::vector<int> steps;
    int dismissals = 0;
};

class CameraViewShots : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        view = CameraView::loadFromLayout();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use the view
        // without checking it again.
        ASSERT_NE(view, nullptr);
        // The touch tests work out their expected points from this size.
        view->setFrame(QRectF(0, 0, 320, 482));
        window->view()->addSubview(view);
        view->setDelegate(&delegate);
        view->setGuideHook(&guide);
        // Stands in for the sound player: starting sound 0 is noted as "play 0", pausing sound 1
        // as "pause 1".
        view->setSoundSinkForTesting([this](int index, bool play) { sounds << QString("%1%2").arg(play ? "play " : "pause ").arg(index); });
        backdrop = new platform::View(QRectF(0, 0, 320, 482));
        backdrop->setHidden(true);
        digits = new QSLabel(QRectF(0, 0, 100, 40));
        window->view()->addSubview(backdrop);
        window->view()->addSubview(digits);
        view->setTimerShotBackView(backdrop);
        view->setTimerCnt(digits);
    }
    // Workers first, then what they posted, then the screen: in another order a late block could
    // reach a view that has gone.
    void TearDown() override {
        MXThreadQueue::sharedInstance().waitForWorkersForTesting();
        testing_support::drainMainQueue();
        ScreenFixture::TearDown();
    }
    // Null until openCamera() has run. It is taken from the wrapped camera before that is moved
    // into the view, so tests can look at the session behind the view's back.
    SampleCaptureSession* session = nullptr;
    void openCamera(const platform::CameraFaults& faults = {}) {
        auto camera = wrapCamera<SampleCaptureSession>(kBackCamera, faults);
        session = camera.session;
        view->setCameraForTesting(std::move(camera.util));
        view->startCamera();
        testing_support::drainMainQueue();
    }
    // The argument is the total after this shot, not the number of shots to take. The first wait
    // ends when the picture is counted and the queue is empty, so its files are written; the label
    // follows on the main queue and gets a wait of its own, with 1 shown as "01". False means that
    // one of the waits ran out.
    bool shootAndStore(int expectedCount) {
        view->cameraShotClicked();
        return pumpUntil([&] { return view->takenCount() == expectedCount && MXThreadQueue::sharedInstance().isEmptyQueue(); }) &&
               pumpUntil([&] { return view->takenNumLabel()->text() == QString::asprintf("%02d", expectedCount); });
    }
    // Reads the whole file through the file manager, so paths are relative to its folder, like
    // those shotPath() returns.
    static bool exists(const QString& path) { return QSFileManager::sharedManager().loadData(path).has_value(); }
    static QPointF centreOf(const platform::View* v) { return v->superview()->convertPointTo(v->center(), nullptr); }
    // Timer on, as the home screen sends it, with the pad's slide finished.
    void timerOn() {
        view->btnListner(CameraView::TagTimerOn);
        advance(0.5);
    }

    CameraView* view = nullptr;
    platform::View* backdrop = nullptr;
    QSLabel* digits = nullptr;
    RecordingCameraViewDelegate delegate;
    RecordingGuide guide;
    QStringList sounds;
};

TEST_F(CameraViewShots, FirstShotIsIdOneWithItsFilesLabelOverlayAndGuideStep) {
    openCamera();
    EXPECT_TRUE(view->isCameraLoaded());
    ASSERT_TRUE(shootAndStore(1));
    EXPECT_EQ(CameraView::shotPath("instance", 1), "instance/original/1_o.dat");
    const auto shot = QSFileManager::sharedManager().loadData("instance/original/1_o.dat");
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(platform::JpegCodec::readSize(*shot), QSize(2448, 3264));
    const auto thumb = QSFileManager::sharedManager().loadData("instance/thumb/1_t.dat");
    ASSERT_TRUE(thumb.has_value());
    // 3264 * 128 / 2448 is 170.67, and the fraction is dropped.
    EXPECT_EQ(platform::JpegCodec::readSize(*thumb), QSize(128, 170));
    EXPECT_EQ(view->takenNumLabel()->text(), "01");
    EXPECT_DOUBLE_EQ(view->overlayView()->alpha(), 0.3);
    EXPECT_FALSE(view->overlayView()->image().isNull());
    EXPECT_EQ(guide.steps, (std::vector<int>{0, 2})) << "the start's step, then the first shot's";
    // One picture is not enough to go on; the next test sees the flag set after the second.
    EXPECT_FALSE(delegate.nextEnabled);
}

TEST_F(CameraViewShots, DoneHandsOverTheFolderAndNumberingContinuesAfterReturning) {
    openCamera();
    ASSERT_TRUE(shootAndStore(1));
    ASSERT_TRUE(shootAndStore(2));
    EXPECT_TRUE(delegate.nextEnabled);
    view->done();
    // done() does not report at once: the delegate hears of it while the main queue is pumped.
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.contains("done instance"); }));
    EXPECT_FALSE(view->isCameraLoaded());

    view->startCamera();
    // The new picture gets id 3 and the files of 1 and 2 stay, so stopping the camera must not
    // reset the numbering.
    ASSERT_TRUE(shootAndStore(3));
    for (int id : {1, 2, 3}) {
        EXPECT_TRUE(exists(CameraView::shotPath("instance", id))) << id;
        EXPECT_TRUE(exists(CameraView::thumbPath("instance", id))) << id;
    }
    // Each camera start shows step 0, and the first, second and third picture show 2, 3 and 4. The
    // second 0 is the return to the camera.
    EXPECT_EQ(guide.steps, (std::vector<int>{0, 2, 3, 0, 4}));
}

TEST_F(CameraViewShots, DoneWaitsForAPictureStillOnItsWay) {
    openCamera();
    view->cameraShotClicked();
    // Called with no pumping after the shutter, so the picture has not been counted yet. The
    // folder may be handed over only once it is stored.
    view->done();
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.contains("done instance"); }));
    EXPECT_EQ(view->takenCount(), 1);
    EXPECT_TRUE(exists(CameraView::shotPath("instance", 1)));
}

// Shots per run never above what is left up to 27 nor below 1; the interval never below 2.
TEST_F(CameraViewShots, TimerPadBounds) {
    struct Case {
        // Pictures already counted, the number of shots asked for, and the number the pad must
        // keep.
        int counted, asked, stored;
    };
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // With 25 counted, 27 - 25 leaves 2, so 5 becomes 2, while 0 is raised to 1. With none counted
    // 3 passes and 40 is cut to 27. With 26 counted one is left, so 2 becomes 1.
    for (const Case& c : {Case{25, 5, 2}, Case{25, 0, 1}, Case{0, 3, 3}, Case{0, 40, 27}, Case{26, 2, 1}}) {
        view->resetCamera();
        // Imports raise the count without a camera. They are handled on the queue, so the limit is
        // asked for after all of them have been counted.
        for (int i = 0; i < c.counted; ++i) view->qsPicker(platform::Image(photo));
        ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == c.counted && MXThreadQueue::sharedInstance().isEmptyQueue(); }));
        view->timerPadSetMaxShot(c.asked);
        EXPECT_EQ(view->timerMaxShots(), c.stored) << c.counted << " shots, " << c.asked << " asked";
        EXPECT_EQ(view->timerPad()._pLbTimerPadMaxShotNum->text(), QString::number(c.stored));
    }
    // The interval has a lower bound here: 1 and -5 become 2, while 60 is kept.
    for (const auto& [asked, stored] : std::vector<std::pair<int, int>>{{1, 2}, {-5, 2}, {2, 2}, {60, 60}}) {
        view->timerPadSetInterval(asked);
        EXPECT_EQ(view->timerInterval(), stored) << asked;
        EXPECT_EQ(view->timerPad()._pLbTimerPadInterval->text(), QString::number(stored));
    }
}

TEST_F(CameraViewShots, ImportsCountBeyondTheShutterLimitAndEachReportsIt) {
    openCamera();
    int imports = 0;
    // Takes the place of the photo picker and is given the current overlay, which is null as long
    // as nothing has been shot.
    view->setPhotoImportHook([&](CameraView*, const platform::Image& overlay) {
        ++imports;
        EXPECT_TRUE(overlay.isNull()) << "no shot yet";
    });
    view->btnLoadPhoto();
    EXPECT_EQ(imports, 1);
    // The session is stopped on the camera's own queue, so its state means nothing until that
    // queue is idle.
    view->camera()->waitUntilIdle();
    EXPECT_FALSE(view->camera()->isSessionRunning());
    QImage photo(300, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // One more than the 27 at which the shutter's limit lies, since imports are not held back by
    // it.
    for (int i = 1; i <= 28; ++i) view->qsPicker(platform::Image(photo));
    view->camera()->waitUntilIdle();
    EXPECT_TRUE(view->camera()->isSessionRunning()) << "an arriving photo restarts the camera";
    ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == 28; }));
    view->timerPadSetMaxShot(5);
    EXPECT_LE(view->timerMaxShots(), 0);
    // Two of the 28 imports send event 4: the one that reaches the limit and the one that passes
    // it.
    EXPECT_EQ(std::count(delegate.events.begin(), delegate.events.end(), 4), 2);
    ASSERT_TRUE(pumpUntil([&] { return MXThreadQueue::sharedInstance().isEmptyQueue() && view->takenNumLabel()->text() == "28"; }));
    EXPECT_EQ(platform::JpegCodec::readSize(*QSFileManager::sharedManager().loadData(CameraView::thumbPath("instance", 28))),
              QSize(128, 170));
}

TEST_F(CameraViewShots, IntervalRunCountsDownShootsAndEndsBeforeTheLastArrives) {
    openCamera();
    view->timerPadSetInterval(2);
    view->timerPadSetMaxShot(3);
    // While armed, the shutter starts a run of countdowns and takes no picture at once.
    view->setShotMode(CameraView::ShotTimerArmed);
    view->cameraShotClicked();
    EXPECT_EQ(delegate.events, std::vector<int>{2});
    EXPECT_FALSE(backdrop->isHidden());
    // With an interval of 2 the digits go 2, 1, 0, one a second. The first second plays the beep,
    // the second pauses it and takes the picture.
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        EXPECT_EQ(digits->text(), "2");
        advance(1.0);
        EXPECT_EQ(digits->text(), "1");
        EXPECT_EQ(sounds.last(), "play 0");
        advance(1.0);
        EXPECT_EQ(digits->text(), "0");
        EXPECT_EQ(sounds.last(), "pause 1");
        // The run is over as soon as its last capture has been started: backdrop and stop event
        // come while two pictures are counted and the third is on its way.
        if (shot == 3) {
            EXPECT_TRUE(backdrop->isHidden());
            EXPECT_EQ(delegate.events, (std::vector<int>{2, 3}));
            EXPECT_EQ(view->takenCount(), 2) << "the run ends before its last picture arrives";
        }
        // The next countdown begins when the picture arrives, so without this wait the digits
        // would not be back at "2" for the next pass.
        ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == shot; }));
    }
    EXPECT_FALSE(view->isCounting());
    EXPECT_EQ(view->shotMode(), CameraView::ShotTimerArmed);
}

TEST_F(CameraViewShots, StopDuringACaptureStillCountsItButStartsNoCountdown) {
    openCamera();
    view->timerPadSetInterval(2);
    view->timerPadSetMaxShot(3);
    view->setShotMode(CameraView::ShotTimerArmed);
    view->setTimerBeep(false);
    view->cameraShotClicked();
    // Ends the first countdown, so a capture is under way; nothing is pumped before the stop
    // below, so its picture cannot have arrived.
    advance(2.0);
    EXPECT_EQ(sounds, QStringList{"pause 1"}) << "no sound with the beeps off, the tick still paused";
    view->cameraShotClicked();  // STOP
    EXPECT_TRUE(backdrop->isHidden());
    ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == 1; }));
    EXPECT_FALSE(view->isCounting());
    // More than two intervals: had the arriving picture started another countdown, a second shot
    // would show in the count.
    advance(5.0);
    testing_support::drainMainQueue();
    EXPECT_EQ(view->takenCount(), 1);
    EXPECT_EQ(delegate.events, (std::vector<int>{2, 3}));
}

TEST_F(CameraViewShots, AFailedCaptureDuringARunStartsTheNextCountdown) {
    platform::CameraFaults faults;
    // With an error text set, each capture of this session fails; the wording itself does not
    // matter.
    faults.captureError = "sensor gone";
    openCamera(faults);
    view->timerPadSetInterval(2);
    view->timerPadSetMaxShot(2);
    view->setShotMode(CameraView::ShotTimerArmed);
    view->cameraShotClicked();
    advance(2.0);
    // The failure is reported through the queues, and the countdown that follows it is the sign
    // that the run goes on.
    ASSERT_TRUE(pumpUntil([&] { return view->isCounting(); }));
    EXPECT_EQ(digits->text(), "2");
    // The failed capture used up one of the two shots, so the run ends after this second countdown
    // although no picture was taken.
    advance(2.0);
    EXPECT_TRUE(backdrop->isHidden());
    EXPECT_EQ(view->shotMode(), CameraView::ShotTimerArmed);
    EXPECT_EQ(view->takenCount(), 0);
}

TEST_F(CameraViewShots, HomeWithoutShotsResetsAtOnceAndConfirmedRetakeClearsThePicture) {
    openCamera();
    // With nothing shot there is nothing to lose, so the delegate is called directly, without a
    // question.
    view->homeClicked();
    EXPECT_EQ(delegate.calls, QStringList{"home"});
    view->startCamera();
    ASSERT_TRUE(shootAndStore(1));
    // The answer the popup's right button gives, sent here without a popup. It must clear the
    // count, the overlay, the label and the stored files before the screen is left.
    view->onRightButtonClicked(nullptr);
    EXPECT_EQ(delegate.calls, QStringList({"home", "home"}));
    EXPECT_EQ(view->takenCount(), 0);
    EXPECT_TRUE(view->overlayView()->image().isNull());
    EXPECT_FALSE(exists(CameraView::shotPath("instance", 1)));
    EXPECT_EQ(view->takenNumLabel()->text(), "00");
}

}  // namespace

namespace {

// A controller with a bare view, enough to be the parent the popup is added to.
class PopupHost : public platform::ViewController {
public:
    void loadView() override { setView(new platform::View(QRectF(0, 0, 320, 568))); }
};

TEST_F(CameraViewShots, HomeWithShotsAsksFirstAndCancelKeepsThePicture) {
    auto* host = new PopupHost;
    window->setRootViewController(host);
    view->setParentController(host);
    openCamera();
    ASSERT_TRUE(shootAndStore(1));

    view->homeClicked();
    // The popup may be deleted after the answer, so it is held by a pointer that turns null with
    // it.
    QPointer<RetakePopupViewController> popup(view->retakePopup());
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(popup->eType(), 1);
    EXPECT_EQ(popup->parentViewController(), host);
    // Nothing is reported until the question is answered.
    EXPECT_TRUE(delegate.calls.isEmpty());
    // Lets the popup finish coming in before it is answered; after Cancel the same time is needed
    // for it to leave its parent.
    advance(0.3);
    view->onLeftButtonClicked(popup);
    advance(0.3);
    EXPECT_TRUE(host->childViewControllers().empty());
    EXPECT_EQ(view->takenCount(), 1);
    EXPECT_FALSE(view->overlayView()->image().isNull());
    EXPECT_TRUE(exists(CameraView::shotPath("instance", 1)));
    EXPECT_TRUE(delegate.calls.isEmpty());

    view->homeClicked();
    advance(0.3);
    view->onRightButtonClicked(view->retakePopup());
    // Checked without moving the clock: confirming takes the popup away at once, while Cancel lets
    // it leave with an animation.
    EXPECT_TRUE(host->childViewControllers().empty());
    EXPECT_EQ(delegate.calls, QStringList{"home"});
    EXPECT_EQ(view->takenCount(), 0);
}

}  // namespace

namespace {

// The key is sent to a widget that has nothing to do with the view, so it can be noticed only by
// something that watches the whole application's events.
void pressVolumeUp() {
    QWidget target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

TEST_F(CameraViewShots, VolumeUpShootsInSingleModeWhateverTheCountAndOnlyWhileTheCameraRuns) {
    QImage photo(300, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    openCamera();
    // Brings the count to the limit of 27, so that the key press below has to go past it.
    for (int i = 0; i < 27; ++i) view->qsPicker(platform::Image(photo));
    ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == 27; }));

    pressVolumeUp();
    ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == 28; })) << "the key does not look at the count";

    // Two presses that must do nothing: one while the timer is armed, one in single mode after the
    // camera has stopped.
    view->setShotMode(CameraView::ShotTimerArmed);
    pressVolumeUp();
    view->setShotMode(CameraView::ShotSingle);
    view->stopCamera();
    pressVolumeUp();
    // Gives a capture started by mistake the time to arrive; without it an unchanged count would
    // prove nothing.
    testing_support::drainMainQueue(100);
    EXPECT_EQ(view->takenCount(), 28);
    EXPECT_FALSE(view->volumeShutter()->isStealingVolumeButtons());
}

}  // namespace

namespace {

TEST_F(CameraViewShots, FlashSwitchAndSoundButtonsToggleWhatTheyShowAndSurviveAReset) {
    openCamera();
    tap(centreOf(view->flashButton()));
    EXPECT_TRUE(view->isFlashOn());
    EXPECT_EQ(view->flashButton()->tag(), CameraView::TagFlashOn);
    // The sound button lies on the timer pad, so the pad has to be up before the button can be
    // tapped. The same holds after the reset below.
    timerOn();
    tap(centreOf(view->beepButton()));
    EXPECT_FALSE(view->timerBeep());
    EXPECT_TRUE(view->beepButton()->isSelected());

    // Resetting must leave the flash and sound settings and their tags in step, or the next tap
    // would repeat the old choice instead of undoing it.
    view->resetValues();
    EXPECT_EQ(view->flashButton()->tag(), CameraView::TagFlashOn) << "the tag keeps naming the next press";
    EXPECT_EQ(view->beepButton()->tag(), CameraView::TagBeepOff);
    tap(centreOf(view->flashButton()));
    timerOn();
    tap(centreOf(view->beepButton()));
    EXPECT_FALSE(view->isFlashOn());
    EXPECT_TRUE(view->timerBeep());
    EXPECT_FALSE(view->beepButton()->isSelected());

    tap(centreOf(view->switchCameraButton()));
    EXPECT_EQ(view->switchCameraButton()->tag(), CameraView::TagSwitchFront);
    // The tag changes with the tap, but the session changes cameras on its own queue, so the two
    // are checked in different ways.
    ASSERT_TRUE(pumpUntil([&] { return view->camera()->isUsingFrontCamera(); }));
    tap(centreOf(view->switchCameraButton()));
    EXPECT_EQ(view->switchCameraButton()->tag(), CameraView::TagSwitchBack);
    ASSERT_TRUE(pumpUntil([&] { return !view->camera()->isUsingFrontCamera(); }));
}

TEST_F(CameraViewShots, PadStepTagsAreBoundedAndAnUnknownTagOnlyTraces) {
    openCamera();
    const CameraTimerPad& pad = view->timerPad();
    // Already at the lower bound of 1, so the step down changes nothing and the step up then gives
    // 2.
    view->btnListner(CameraView::TagShotMinus);
    EXPECT_EQ(view->timerMaxShots(), 1);
    view->btnListner(CameraView::TagShotPlus);
    EXPECT_EQ(view->timerMaxShots(), 2);
    EXPECT_EQ(pad._pLbTimerPadMaxShotNum->text(), "2");
    view->timerPadSetInterval(2);
    view->btnListner(CameraView::TagIntervalMinus);
    EXPECT_EQ(view->timerInterval(), 2);
    view->btnListner(CameraView::TagIntervalPlus);
    EXPECT_EQ(view->timerInterval(), 3);
    EXPECT_EQ(pad._pLbTimerPadInterval->text(), "3");

    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    // 500 belongs to no button of the view, so the press must end in a single trace line.
    view->btnListner(500);
    // The sink writes into a local vector by reference, so it is removed before a failing ASSERT
    // can leave the test.
    platform::Trace::setSink({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_NE(lines.front().find("Failed Line:"), std::string::npos);
    EXPECT_EQ(view->takenCount(), 0);
}

TEST_F(CameraViewShots, ShutterTagShootsOnlyWhileTheCameraIsLoaded) {
    // Pressed before a camera is opened: no capture may be started, or it would show as one in
    // flight.
    view->btnListner(CameraView::TagShutter);
    EXPECT_EQ(view->capturesInFlight(), 0);
    openCamera();
    view->btnListner(CameraView::TagShutter);
    ASSERT_TRUE(pumpUntil([&] { return view->takenCount() == 1; }));
}

}  // namespace

namespace {

TEST_F(CameraViewShots, HoldingAPadStepRepeatsEveryFifthOfASecondWithinItsBounds) {
    openCamera();
    // The step buttons are pressed at their place on the window, so the pad must have finished
    // sliding in first.
    timerOn();
    view->timerPadSetMaxShot(20);
    const QPointF plus = centreOf(view->stepButton(CameraView::TagShotPlus));
    press(plus);
    advance(0.1);
    EXPECT_EQ(view->timerMaxShots(), 20) << "the first repeat comes 0.2 s after the press";
    advance(0.9);
    // One second of holding holds five repeats, at 0.2, 0.4, 0.6, 0.8 and 1.0 s, so 20 becomes 25.
    EXPECT_EQ(view->timerMaxShots(), 25);
    advance(1.0);
    // Five more repeats would give 30, and the bound keeps it at 27.
    EXPECT_EQ(view->timerMaxShots(), 27) << "never above the shots left";
    release(plus);
    EXPECT_FALSE(view->isHolding());
    EXPECT_EQ(view->timerMaxShots(), 27);

    const QPointF minus = centreOf(view->stepButton(CameraView::TagIntervalMinus));
    // Five steps down from 4 would end at -1, so this also shows that holding respects the lower
    // bound of 2.
    view->timerPadSetInterval(4);
    press(minus);
    advance(1.0);
    moveTo({minus.x(), 20});
    release({minus.x(), 20});
    EXPECT_FALSE(view->isHolding()) << "a release outside stops the repeat as well";
    EXPECT_EQ(view->timerInterval(), 2);
    advance(1.0);
    EXPECT_EQ(view->timerInterval(), 2);
}

TEST_F(CameraViewShots, AStepRepeatFromAButtonOutsideThePadOnlyTraces) {
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    // The flash button is not one of the pad's steps, so the two values must keep their defaults,
    // 1 shot and 10 s.
    view->changeValue(view->flashButton());
    platform::Trace::setSink({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines.back().find("Failed Line:"), std::string::npos);
    EXPECT_EQ(view->timerMaxShots(), 1);
    EXPECT_EQ(view->timerInterval(), 10);
}

}  // namespace

namespace {

using platform::CameraSetting;

TEST_F(CameraViewShots, ATouchFocusesOnceAtItsPlaceAcrossTheLandscapeSensor) {
    openCamera();
    ASSERT_NE(session, nullptr);
    // Kept to show that a touch moves the focus point and leaves the exposure point alone.
    const QPointF before = session->pointOfInterest(CameraSetting::Exposure);
    tap({80, 241});
    EXPECT_EQ(view->focusPoint(), QPointF(80, 241));
    // The sensor lies on its side: the height gives its first coordinate, 241 / 482 = 0.5, and the
    // width, counted from the right, gives the second, 1 - 80 / 320 = 0.75.
    ASSERT_TRUE(pumpUntil([&] { return session->pointOfInterest(CameraSetting::Focus) == QPointF(0.5, 0.75); }));
    EXPECT_EQ(session->pointOfInterest(CameraSetting::Exposure), before) << "exposure is not moved";
}

}  // namespace
