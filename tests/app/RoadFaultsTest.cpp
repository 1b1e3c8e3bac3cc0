/*
 * Walks the whole application from camera to editor to result and breaks something on the way: a
 * damaged shot, a camera that does not deliver, a file that cannot be written, a window closed in
 * the middle of a job. The fixture supplies the steps, and each test checks what the user is told
 * and what is left on disk. Interface steps are followed by a wait until the screens are quiet,
 * because work goes on in queues, transitions and a stepped clock. Two tests also cover the
 * auto-fit setting after an import and the repeat of a held button.
 */
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <condition_variable>
#include <mutex>

#include "capture/CameraPhotoImport.h"
#include "capture/CameraTimerPad.h"
#include "capture/QSCameraUtil.h"
#include "capture/QSImagePicker.h"
#include "capture/QSPickerViewController.h"
#include "capture/QSWaterDropButton.h"
#include "platform/photos/PhotoGridViewController.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/photos/PhotoPickerController.h"
#include "tests/app/RoadFixture.h"
#include "platform/view/WindowWidget.h"
#include "ui/QSLabel.h"

namespace {

using testing_support::FileMap;
using testing_support::filesUnder;

// The one road the fixture offers, walked to the editor with two picked shots.
class RoadFaults : public testing_support::RoadFixture {
protected:
    // Starts the camera, takes two shots, presses Done and picks both. The callers check the
    // result for null before they go on.
    MaskViewController* toTheEditor() {
        startCamera();
        shoot(2);
        return pickTwoAndGoOn(done());
    }
    QSFileManager& files() { return QSFileManager::sharedManager(); }
    QString absolute(const QString& path) { return files().absolutePath(path); }
    void replaceFile(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(files().saveData(bytes, path)); }
};

TEST_F(RoadFaults, AFailedCompositionKeepsTheEditorWithANoticeAndLeavesNoEarlierPictureToSave) {
    MaskViewController* editor = toTheEditor();
    ASSERT_NE(editor, nullptr);
    ResultViewController* result = strokeAndCompose(editor);
    ASSERT_NE(result, nullptr);
    // The earlier result has to exist first, or its absence after the failed composition would
    // prove nothing.
    ASSERT_TRUE(files().isExitPath(MXCore::kResultPath));

    // Back to the editor, where shot 2's file is found damaged on disk.
    press(result->pBtnBack());
    ASSERT_TRUE(settle([&] { return childOf<RetakePopupViewController>(result) && isQuiet(); }));
    press(childOf<RetakePopupViewController>(result)->pCheckBtn());
    // Also waits for the mask view to finish loading, so that the damage done next meets the
    // composition and not the editor's own reading of the shots.
    ASSERT_TRUE(settle([&] { return flow() && isQuiet() && !editor->pMaskView()->isLoading(); }));
    // The intact bytes are kept so the same shot can be put back for the second attempt.
    const QByteArray shot = *files().loadData("instance/original/2_o.dat");
    replaceFile("instance/original/2_o.dat", shot.left(shot.size() / 2));

    press(editor->pBtnNext());
    ASSERT_TRUE(settle([&] { return platform::AlertController::visibleAlert() && isQuiet(); }));
    EXPECT_EQ(platform::AlertController::visibleAlert()->message(),
              "The picture could not be made. Please try again, or pick other photos.");
    EXPECT_NE(flow(), nullptr) << "the editor stays";
    EXPECT_EQ(screensOnTheStack<ResultViewController>(), 0);
    // The first composition wrote this file. Had it survived the failure, an old picture could be
    // saved as if it were the new one.
    EXPECT_FALSE(files().isExitPath(MXCore::kResultPath)) << "the earlier picture is not there to be saved";
    EXPECT_FALSE(progressShown());
    // The notice is dismissed first, so that the next press on the editor is not made under an
    // open alert.
    tapOnce(platform::AlertController::visibleAlert()->buttons().at(0));

    // The shot whole again: Next makes the picture.
    replaceFile("instance/original/2_o.dat", shot);
    press(editor->pBtnNext());
    ASSERT_TRUE(settle([&] { return resultOnTop() && isQuiet(); }));
    EXPECT_TRUE(files().isExitPath(MXCore::kResultPath));
}

// A sample camera that can be made to owe pictures: dropping what it owes when it stops, as
// some real cameras do, or holding its thread inside a capture.
class OwingCamera : public platform::SampleCaptureSession {
public:
    enum class Fault { None, DropsOnStop, HangsInCapture };
    // Shared by the test and the camera, which may be on different threads, so fault and release
    // are read and written under the mutex. It is held by shared pointers and therefore lasts as
    // long as either side needs it.
    struct Control {
        std::mutex mutex;
        std::condition_variable released;
        Fault fault = Fault::None;
        bool release = false;
    };
    explicit OwingCamera(std::shared_ptr<Control> control)
        : SampleCaptureSession(testing_support::kRoadFrameSize), control_(std::move(control)) {}

    void captureStill(StillCompletion completion) override {
        std::unique_lock lock(control_->mutex);
        if (control_->fault == Fault::None) {
            // Unlocked before the normal capture runs, so the test can change the fault without
            // waiting for a picture.
            lock.unlock();
            return SampleCaptureSession::captureStill(std::move(completion));
        }
        if (control_->fault == Fault::DropsOnStop) {
            // The completion is kept without being called, so the picture counts as under way
            // until stopRunning drops it.
            owed_.push_back(std::move(completion));
            return;
        }
        // The condition is tested again at each wake-up and before the first wait, so a release
        // that was set early is not missed and a stray wake-up does no harm. Waiting gives up the
        // mutex, which is how the test can set the flag at all.
        control_->released.wait(lock, [&] { return control_->release; });
        lock.unlock();
        SampleCaptureSession::captureStill(std::move(completion));
    }
    void stopRunning() override {
        owed_.clear();  // never answered
        SampleCaptureSession::stopRunning();
    }

private:
    std::shared_ptr<Control> control_;
    std::vector<StillCompletion> owed_;
};

class RoadWithAnOwingCamera : public RoadFaults, public ::testing::WithParamInterface<OwingCamera::Fault> {
protected:
    // The camera gets the fixture's control object, so the test can change its behaviour while it
    // is running.
    std::unique_ptr<platform::CaptureSession> makeCamera() override { return std::make_unique<OwingCamera>(control); }
    void TearDown() override {
        {
            // The camera is let go before the base class tears down; a capture still blocked in
            // its wait would otherwise hold up the shutdown of its thread.
            std::lock_guard lock(control->mutex);
            control->release = true;
        }
        control->released.notify_all();
        RoadFaults::TearDown();
    }
    // Made with the fixture itself, so it is ready before makeCamera can be called during set-up
    // or later.
    std::shared_ptr<OwingCamera::Control> control = std::make_shared<OwingCamera::Control>();
};

TEST_P(RoadWithAnOwingCamera, DoneGoesOnWithTheStoredShotsWhenAPictureNeverComes) {
    startCamera();
    shoot(2);
    {
        // The fault starts only after two good shots, so there is something stored for Done to go
        // on with.
        std::lock_guard lock(control->mutex);
        control->fault = GetParam();
    }
    tapOnce(home()->_pBtnShot);
    testing_support::drainMainQueue();
    // The third picture has been asked for and is still owed, in both kinds of fault.
    EXPECT_EQ(camera()->capturesInFlight(), 1);
    // Done waits a while for the picture under way (a hanging camera: up to its bound), then
    // opens the picker with what is stored.
    PhotoSelectViewController* picker = done();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->gallery()->itemCount(), 3) << "two shots and the camera's plus";
    // The owed picture has been given up, not merely left waiting behind the picker.
    EXPECT_EQ(camera()->capturesInFlight(), 0);

    // A picture the camera gives after all, once Done has gone on, joins nothing.
    {
        // This matters for the hanging camera, whose blocked capture now goes on and delivers a
        // late picture. The camera that drops its pictures has nothing left to give.
        std::lock_guard lock(control->mutex);
        control->release = true;
    }
    control->released.notify_all();
    // Waits for the camera's own work and then for the application's, so a late picture has had
    // its chance to be stored before the files are counted.
    camera()->camera()->waitUntilIdle();
    linger();
    EXPECT_EQ(filesUnder("instance/original").size(), 2u);
    EXPECT_EQ(camera()->takenCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, RoadWithAnOwingCamera,
                         ::testing::Values(OwingCamera::Fault::DropsOnStop, OwingCamera::Fault::HangsInCapture),
                         [](const auto& info) {
                             // Readable test names in place of the bare index.
                             return info.param == OwingCamera::Fault::DropsOnStop ? std::string("DropsWhatItOwesOnStop")
                                                                                   : std::string("HangsInACapture");
                         });

TEST_F(RoadFaults, AnImportedPhotoTurnsAutoFitOffInTheEditorOfThatPicture) {
    // Turned on beforehand, so that finding it off in the editor has to be the work of the import.
    MXProperty::sharedInstance().setProperty(PROPERTY_AUTO_FIT, true);
    testing_support::TempDir photos;
    // The photo has the size of a camera frame, so it can stand beside the shot taken after it.
    QImage photo(testing_support::kRoadFrameSize, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(photos.file("1.png")));
    // Points the import at the temporary folder, so the library holds just this one photo and not
    // the pictures of the machine.
    home()->photoImport().setLibraryForTesting(platform::PhotoLibrary(photos.path()));
    startCamera();

    // The photo comes in through the library and its crop screen, as the next shot.
    tapOnce(home()->_pBtnLoadPhoto());
    ASSERT_TRUE(settle([&] { return home()->photoImport().picker() && isQuiet(); }));
    platform::PhotoPickerController* library = home()->photoImport().picker()->_pImagePicker();
    ASSERT_TRUE(settle([&] { return !library->grid()->cells().empty() && isQuiet(); }));
    tapOnce(library->grid()->cells().front());
    QSPickerViewController* crop = nullptr;
    ASSERT_TRUE(settle([&] {
        // The cast gives null while another screen is on top, so the wait goes on until the crop
        // screen has arrived and its transition has ended.
        crop = dynamic_cast<QSPickerViewController*>(library->topViewController());
        return crop && isQuiet() && !platform::TransitionRunner::shared().isRunning(library->view());
    }));
    tapOnce(crop->_pBtnDone());
    ASSERT_TRUE(settle([&] { return camera()->takenCount() == 1 && !home()->presentedViewController() && isQuiet(); }));
    EXPECT_TRUE(MXProperty::sharedInstance().loadedPhoto()) << "the home screen came back over the import";
    // With the import counted as the first picture, one shot makes up the two that the picker step
    // needs.
    shoot(1);

    MaskViewController* editor = pickTwoAndGoOn(done());
    ASSERT_NE(editor, nullptr);
    // Both buttons and the stored setting are checked, since they could disagree with each other.
    EXPECT_FALSE(editor->pBtnSettingAutoFit()->isSelected());
    EXPECT_FALSE(editor->pBtnAutoFit()->isSelected());
    EXPECT_FALSE(MXProperty::sharedInstance().autoFitOnOff());
}

TEST_F(RoadFaults, HoldingATimerPadStepButtonAddsWhatItShowedAndATapAddsOne) {
    startCamera();
    press(home()->_pBtnLeft);  // the timer on: the pad opens
    ASSERT_TRUE(settle([&] { return camera()->shotMode() == CameraView::ShotTimerArmed && isQuiet(); }));
    QSButton* plus = camera()->stepButton(CameraView::TagShotPlus);
    QSLabel* shown = camera()->timerPad()._pLbTimerPadMaxShotNum;
    // The pad opens at one shot, the starting point for the sums below.
    ASSERT_EQ(shown->text(), "1");

    platform::TouchSimulator finger(window());
    finger.press(onScreen(plus));
    // 21 steps of 0.05 s make 1.05 s. Small steps with a short pump between them let each repeat
    // be handled as it falls due; the count goes from 1 to 6 by five repeats.
    for (int i = 0; i < 21; ++i) {  // held for a little over a second: five repeats
        platform::Clock::shared().advance(0.05);
        testing_support::drainMainQueue(2);
    }
    const QString whileHeld = shown->text();
    EXPECT_EQ(whileHeld, "6");
    finger.release(onScreen(plus));
    testing_support::drainMainQueue();
    // A plain tap takes its step on release, so after repeats the release must not count as one
    // more, or this would be 7.
    EXPECT_EQ(shown->text(), whileHeld) << "the release adds no step";
    EXPECT_EQ(camera()->timerMaxShots(), 6);

    tapOnce(plus);
    EXPECT_EQ(shown->text(), "7");
    tapOnce(camera()->stepButton(CameraView::TagShotMinus));
    EXPECT_EQ(camera()->timerMaxShots(), 6);
}

TEST_F(RoadFaults, AShotThatCannotBeStoredIsToldAndNotLaidOverThePicture) {
    startCamera();
    shoot(1);
    // A copy of the first shot as laid over the camera picture, to compare with after the failed
    // one.
    const QImage firstOverlay = camera()->overlayView()->image().pixels();
    ASSERT_FALSE(firstOverlay.isNull());
    // Shot 2's file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(absolute(CameraView::shotPath("instance", 2))));

    tapOnce(home()->_pBtnShot);
    ASSERT_TRUE(settle([&] { return platform::AlertController::visibleAlert() && isQuiet(); }));
    EXPECT_EQ(platform::AlertController::visibleAlert()->message(),
              "The photo could not be saved. Please check the free space and take it again.");
    EXPECT_EQ(camera()->overlayView()->image().pixels(), firstOverlay) << "the last stored shot stays laid over";
    EXPECT_DOUBLE_EQ(camera()->overlayView()->alpha(), CameraView::kOverlayAlpha);
    // The counter still shows one shot, so the failed one has not been counted either.
    EXPECT_EQ(camera()->takenNumLabel()->text(), "01");
    EXPECT_FALSE(home()->_pBtnRight->isEnabled()) << "one stored shot is not enough for Done";
    tapOnce(platform::AlertController::visibleAlert()->buttons().at(0));
    // No thumbnail may be left for a shot that was not stored, or the two would no longer match.
    EXPECT_FALSE(files().isExitPath(CameraView::thumbPath("instance", 2)));
}

// Closing the window while a job runs: the window stays under the busy overlay until the job
// has ended, then closes, and the files are whole.
class RoadClosing : public RoadFaults {
protected:
    void SetUp() override {
        // Closing the last window would normally quit the Qt application, and the test still has
        // to pump events after that. The old value is kept because the setting is global.
        quitOnLastWindow_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        RoadFaults::SetUp();
    }
    void TearDown() override {
        // The base class ends first, so windows it closes do not trigger a quit; the setting is
        // put back after that.
        RoadFaults::TearDown();
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow_);
    }
    QWidget* widget() { return window().widget(); }
    // The user closes the window at once, while the job just started runs.
    void closeWhileTheJobRuns() {
        // Guards the premise: if the job had already ended, the window would close at once and
        // nothing would be tested.
        ASSERT_FALSE(MXThreadQueue::sharedInstance().isEmptyQueue());
        // close() returns false when the close event is refused, and the window then stays visible
        // until the job is done.
        EXPECT_FALSE(widget()->close());
        EXPECT_TRUE(widget()->isVisible());
        EXPECT_TRUE(busyOverlayShown());
        // Real time only: the stepped clock would run the quit guard's 30 s bound out in a
        // second of pumping, and a slow job would then be abandoned rather than awaited.
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !widget()->isVisible(); }, 60000));
        // Once the window has gone, no job may be left that could still be writing files.
        EXPECT_TRUE(MXThreadQueue::sharedInstance().isEmptyQueue());
    }
    bool quitOnLastWindow_ = true;
};

TEST_F(RoadClosing, DuringACompositionTheWindowWaitsForItAndTheFilesStayWhole) {
    MaskViewController* editor = toTheEditor();
    ASSERT_NE(editor, nullptr);
    // Maps each file's name to its bytes, so the comparison after closing would notice a changed,
    // lost or added file.
    const FileMap shots = filesUnder("instance/original");
    ASSERT_EQ(shots.size(), 2u);
    platform::TouchSimulator finger(window());
    // A stroke from a tenth to nine tenths of the mask's width, at half its height, gives the
    // composition something to work on.
    finger.drag({onScreen(editor->pMaskView(), {0.1, 0.5}), onScreen(editor->pMaskView(), {0.9, 0.5})}, 40);
    platform::Clock::shared().advance(0.35);
    tapOnce(editor->pBtnNext());
    closeWhileTheJobRuns();
    delegate.reset();  // as main ends
    testing_support::drainMainQueue();
    EXPECT_EQ(filesUnder("instance/original"), shots);
    const std::optional<QByteArray> result = files().loadData(MXCore::kResultPath);
    ASSERT_TRUE(result);
    // The file must decode to the full frame size, which shows more than that it exists.
    EXPECT_EQ(platform::JpegCodec::decode(*result).size(), testing_support::kRoadFrameSize);
}

TEST_F(RoadClosing, DuringADraftSaveTheWindowWaitsForItAndEveryDraftIsWhole) {
    MaskViewController* editor = toTheEditor();
    ASSERT_NE(editor, nullptr);
    ResultMenuViewController* menu = openMenu(strokeAndCompose(editor));
    ASSERT_NE(menu, nullptr);
    const QString first = saveDraft(menu);
    ASSERT_FALSE(first.isEmpty());
    // Taken before the second save starts, and used twice: to show that the first draft is
    // unchanged and as the pattern for the second.
    const FileMap firstFiles = filesUnder(first);

    press(menu->pBtnSaveDraft());
    closeWhileTheJobRuns();
    delegate.reset();
    testing_support::drainMainQueue();
    EXPECT_EQ(filesUnder(first), firstFiles) << "the earlier draft is untouched";
    const auto drafts = MXDraftManager::sharedManager().loadDraftDatas();
    ASSERT_EQ(drafts.size(), 2u);
    // The list's order is not relied on: whichever entry is not the first draft is the new one.
    const QString second = drafts[0]->path() == first ? drafts[1]->path() : drafts[0]->path();
    FileMap secondFiles = filesUnder(second);
    EXPECT_EQ(secondFiles.size(), firstFiles.size()) << "the new draft is whole";
    for (const auto& [name, bytes] : firstFiles) {
        ASSERT_EQ(secondFiles.count(name), 1u) << name.toStdString();
        // Both drafts come from the same two shots, so their originals must match byte for byte.
        // For the other files it is enough that they are there, since their contents are not
        // compared.
        if (name.startsWith("original/")) {
            EXPECT_EQ(secondFiles.at(name), bytes) << name.toStdString();
        }
    }
}

}  // namespace
