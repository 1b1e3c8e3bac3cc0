/*
 * Drives the whole application in a test the way a user would, by touches on its window, and
 * checks what every step leaves behind. SetUp puts stepped time, a phone profile, a temporary
 * photo library and a sample camera in place before it launches the delegate, and TearDown undoes
 * the launch and puts the remembered settings back. The step helpers follow the user's road from
 * camera to picker, editor, result and menu, and most take or return the screen that the next one
 * needs. They press, wait in settle until the screen is quiet, then linger where a surplus second
 * press could still show. Counts of screens, trace lines, files and popups then prove that a
 * double press acted once.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "capture/CameraView.h"
#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "capture/GalleryItemController.h"
#include "capture/GalleryViewController.h"
#include "capture/HomeDrafts.h"
#include "capture/MakeViewController.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/RetakePopupViewController.h"
#include "capture/ViewController.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "editor/ResultViewController.h"
#include "engine/MXCore.h"
#include "engine/MXDraftManager.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "guides/DraftViewController.h"
#include "guides/MXDraftButton.h"
#include "guides/WhatsNewView.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/SampleCaptureSession.h"
#include "platform/controller/AlertController.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "share/ResultMenuViewController.h"
#include "tests/app/AppServiceFakes.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSProgressBar.h"
#include "ui/QSShadeButton.h"

namespace testing_support {

// Serves both as the size of the sample camera's frames and as the size expected of the saved
// picture, so save also checks that composing and saving keep the resolution.
inline const QSize kRoadFrameSize(600, 800);

using FileMap = std::map<QString, QByteArray>;

// Every file under a folder of the Documents, by its path inside that folder.
inline FileMap filesUnder(const QString& folder) {
    // Keys are relative to the folder, so the maps of two folders, or of one folder at two
    // moments, can be compared directly. A file that cannot be opened gets no entry.
    FileMap files;
    const QString root = QSFileManager::sharedManager().absolutePath(folder);
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) files[QDir(root).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

// Two quick presses as Qt delivers a double click: press, release, double-click, release.
inline void doubleTap(platform::Window& window, const QPointF& windowPoint) {
    // The second press goes out as a double-click event and not as a press, so a control reacts
    // twice only if it handles that event too. The event is sent in widget coordinates, while tap
    // and release take the window point.
    platform::TouchSimulator mouse(window);
    mouse.tap(windowPoint);
    mouse.mouseAtWidget(QEvent::MouseButtonDblClick, window.widgetPoint(windowPoint), Qt::LeftButton, Qt::LeftButton);
    mouse.release(windowPoint);
}

// Averages the absolute difference over red, green and blue of all pixels. In a 2 x 1 image where
// one pixel differs by 30 in red alone, that is 30 / (3 * 2 * 1) = 5. Images of different size, or
// null ones, give 255, the largest difference there can be, so a check for an upper bound fails on
// them.
inline double meanChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 255;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

// The application started as `main` starts it (the real delegate and home screen) on the
// phone, shooting with the sample camera, driven only through the window as a user drives it:
// with single presses, or with every press that leads somewhere given twice in quick
// succession.
class RoadFixture : public ::testing::Test, protected AppServiceFakes {
protected:
    void SetUp() override {
        // With stepped time, the advance calls in settle, linger and strokeAndCompose are what
        // carry animations and delays forward.
        platform::Clock::shared().setStepped(true);
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone5"));
        // The tablet answer is reset after the profile is chosen, so that it is worked out for
        // this phone and not kept from an earlier test.
        QSDeviceInfo::resetTabletAnswerForTesting();
        previousLibrary_ = platform::AppPaths::photoLibrary();
        platform::AppPaths::setPhotoLibrary(pictures.path());
        QSFileManager& files = QSFileManager::sharedManager();
        // Shots or drafts left by an earlier test would upset the exact counts and the ids "1" and
        // "2" that the steps expect.
        files.removePath("instance");
        files.removePath("draft");
        // A returning user who has turned the first-use guides off and rated the app.
        files.setPropertyFloat(MXProperty::kCurrentVersion, "PROPERTY_KEY_VERSION");
        MXProperty& property = MXProperty::sharedInstance();
        // The settings belong to a shared instance that outlives the test, so their values are
        // read before they are changed and TearDown writes them back.
        guideWasOn_ = property.guideOnOff();
        ratingCountdown_ = property.ratingPopupFrequency();
        property.setProperty(PROPERTY_GUIDE, false);
        property.setRatingPopupFrequency(-1);
        autoFitWasOn_ = property.autoFitOnOff();
        // Both hooks must be in place before the launch. They capture this fixture, so TearDown
        // has to clear them before it is destroyed.
        platform::CameraSource::setFactoryForTesting([this] { return makeCamera(); });
        platform::Trace::setSink([this](const std::string& line) { trace_.push_back(line); });

        // The delegate takes the services in its constructor, so they are made first.
        makeServices();
        delegate = std::make_unique<AppDelegate>(services());
        delegate->didFinishLaunchingWithOptions({});
        ASSERT_TRUE(settle([&] { return isQuiet(); }));
        closeWhatsNew();
    }

    void TearDown() override {
        // Jobs still queued may use the screens, so they finish before the delegate goes. The main
        // queue is drained after that, for calls that were posted but have not run yet, while the
        // trace sink is still set.
        pumpUntil([] { return MXThreadQueue::sharedInstance().isEmptyQueue(); });
        delegate.reset();
        drainMainQueue();
        platform::Trace::setSink({});
        platform::CameraSource::setFactoryForTesting({});
        MXCore::sharedInstance().reset();
        MXProperty& property = MXProperty::sharedInstance();
        property.setProperty(PROPERTY_GUIDE, guideWasOn_);
        property.setProperty(PROPERTY_AUTO_FIT, autoFitWasOn_);
        property.setRatingPopupFrequency(ratingCountdown_);
        property.reset();
        QSFileManager::sharedManager().removePath("instance");
        QSFileManager::sharedManager().removePath("draft");
        platform::AppPaths::setPhotoLibrary(previousLibrary_);
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
    }

    // The camera the capture view opens (on its camera thread).
    virtual std::unique_ptr<platform::CaptureSession> makeCamera() {
        // The factory set in SetUp calls this through the virtual function, so a derived fixture
        // can supply another camera by overriding it.
        return std::make_unique<platform::SampleCaptureSession>(kRoadFrameSize);
    }

    // Every press that leads somewhere comes twice in quick succession.
    bool twice_ = false;
    // Read by press alone; tapOnce ignores it.
    bool twice() const { return twice_; }

    // The what's-new overlay shows when another test of this process was first to read the
    // settings: the user closes it.
    void closeWhatsNew() {
        // Searches the view tree depth first. It is a std::function because the lambda has to call
        // itself by name.
        std::function<WhatsNewView*(platform::View*)> find = [&](platform::View* v) -> WhatsNewView* {
            if (auto* news = qobject_cast<WhatsNewView*>(v)) return news;
            for (platform::View* child : v->subviews())
                if (WhatsNewView* news = find(child)) return news;
            return nullptr;
        };
        if (WhatsNewView* news = find(window().view())) {
            news->btnCloseClicked(nullptr);
            // The tree is searched again on each check, so the pointer to the closed overlay is
            // not used once the overlay may be gone.
            settle([&] { return isQuiet() && !find(window().view()); });
        }
    }

    // Runs the main queue with the clock moving on, until the condition holds.
    static bool settle(const std::function<bool()>& condition) {
        // Time moves 0.05 s with each check of the condition, so an animation of 0.3 s needs about
        // six checks. The result is false when the condition never held within the limit, and
        // callers have to test it.
        return pumpUntil(
            [&] {
                platform::Clock::shared().advance(0.05);
                return condition();
            },
            60000);
    }
    // Lets a while pass, so that what a second press may have started shows.
    static void linger() {
        // Steps through 40 * 0.05 = 2 seconds without any condition to wait for. A settle would
        // return as soon as the first press had done its work, before a second screen, alert or
        // job had the chance to appear.
        for (int i = 0; i < 40; ++i) {
            platform::Clock::shared().advance(0.05);
            drainMainQueue(5);
        }
        pumpUntil([] { return MXThreadQueue::sharedInstance().isEmptyQueue(); });
    }

    // Nothing moving, no overlay and no job: the screen takes touches as a user gives them.
    bool isQuiet() {
        // All of these have to be clear at once, because a job may end while its overlay is still
        // up, or a transition may run with no job queued. Needs a launched delegate, since it asks
        // for the navigation view.
        return !busyOverlayShown() && !progressShown() &&
               platform::Animator::shared().runningAnimationCount() == 0 &&
               !platform::TransitionRunner::shared().isRunning(navigation()->view()) &&
               MXThreadQueue::sharedInstance().isEmptyQueue();
    }

    static bool progressShown() {
        // The bar is a shared instance that outlives its showing, so being attached to a parent
        // view is what counts as shown.
        platform::View* bar = QSProgressBar::sharedInstance().container();
        return bar && bar->superview();
    }
    static bool busyOverlayShown() {
        QSIndicator_FullSize& overlay = QSIndicator_FullSize::sharedInstance();
        return overlay.superview() && overlay.isAnimating();
    }

    platform::Window& window() { return *delegate->window(); }
    platform::SidePanelController* reveal() { return delegate->revealSideViewController(); }
    // The casts here and in home() are unchecked: they rely on the centre being the navigation
    // controller and on the home screen being the first on its stack.
    platform::NavigationController* navigation() {
        return static_cast<platform::NavigationController*>(reveal()->centerController());
    }
    ViewController* home() { return static_cast<ViewController*>(navigation()->viewControllers().front()); }
    CameraView* camera() { return home()->cameraView(); }
    template <typename T>
    int screensOnTheStack() {
        // Counts the whole stack and not just the top, so a screen pushed twice by a double press
        // is found even though one copy covers the other.
        int count = 0;
        for (platform::ViewController* screen : navigation()->viewControllers()) count += dynamic_cast<T*>(screen) != nullptr;
        return count;
    }
    // Null while another screen is on top, which lets a settle condition poll it during a
    // transition.
    MakeViewController* flow() { return dynamic_cast<MakeViewController*>(navigation()->topViewController()); }
    ResultViewController* resultOnTop() { return dynamic_cast<ResultViewController*>(navigation()->topViewController()); }
    // Counts lines that contain the text, over everything traced since SetUp. The count is never
    // reset, so expectations must allow for earlier steps of the same test.
    int traced(const std::string& text) const {
        int count = 0;
        for (const std::string& line : trace_) count += line.find(text) != std::string::npos;
        return count;
    }

    QPointF onScreen(platform::View* v, const QPointF& fraction = {0.5, 0.5}) {
        // The fraction is of the view's own bounds: {0.1, 0.5} in a view of 200 x 100 is the point
        // (20, 50), which is then converted to window coordinates. The default is the centre.
        const QRectF b = v->bounds();
        return v->convertPointTo(QPointF(b.width() * fraction.x(), b.height() * fraction.y()), window().view());
    }
    void tapOnce(platform::View* target) {
        // For presses that must come singly even in a run with double presses, such as a shot,
        // where shoot expects exactly one more picture, or the choice of a gallery item.
        ASSERT_NE(target, nullptr);
        platform::TouchSimulator(window()).tap(onScreen(target));
    }
    // A press that leads to another screen or starts a job: once, or twice in quick succession.
    void press(platform::View* target) {
        ASSERT_NE(target, nullptr);
        if (twice()) {
            doubleTap(window(), onScreen(target));
        } else {
            platform::TouchSimulator(window()).tap(onScreen(target));
        }
    }

    template <typename T>
    static T* childOf(platform::ViewController* parent) {
        // Looks at direct children only and returns the first match, or null.
        for (platform::ViewController* child : parent->childViewControllers()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // --- The steps ---------------------------------------------------------------------

    void startCamera() {
        press(home()->_pBtnStart);
        // A failed ASSERT_ leaves this helper and not the test, and it compiles only in a void
        // function. The helpers that return a screen therefore use EXPECT_ and mostly hand back
        // null, which the test checks before going on.
        ASSERT_TRUE(settle([&] { return isQuiet() && camera()->isCameraLoaded(); }));
        EXPECT_EQ(home()->curState(), 1);
    }

    void shoot(int shots) {
        for (int i = 0; i < shots; ++i) {
            // The count is read afresh for every shot, after the one before has settled, so one
            // press that took two pictures or none fails here.
            const int before = camera()->takenCount();
            tapOnce(home()->_pBtnShot);
            ASSERT_TRUE(settle([&] { return camera()->takenCount() == before + 1 && isQuiet(); }));
        }
    }

    PhotoSelectViewController* done() {
        EXPECT_TRUE(home()->_pBtnRight->isEnabled());
        press(home()->_pBtnRight);
        // The order of the conditions matters: flow() is null until the new screen is on top, and
        // the short circuit keeps it from being used before then.
        EXPECT_TRUE(settle([&] { return flow() && flow()->pSelectViewController()->isLoaded() && isQuiet(); }));
        linger();
        EXPECT_EQ(screensOnTheStack<MakeViewController>(), 1);
        // The trace grows over the whole test, so the expected number grows with it: 1 at the
        // first call, 2 at the second. A hand-over done twice by a double press puts the two out
        // of step.
        EXPECT_EQ(traced("wait queue done"), ++handOvers_);
        return flow() ? flow()->pSelectViewController() : nullptr;
    }

    MaskViewController* pickTwoAndGoOn(PhotoSelectViewController* picker) {
        if (!picker) return nullptr;
        // Items 0 and 1 are the first two shots, which the editor must later report as paths "1"
        // and "2". At least two shots have to be taken before this.
        tapOnce(picker->gallery()->getGalleryItemByIdx(0)->view());
        tapOnce(picker->gallery()->getGalleryItemByIdx(1)->view());
        EXPECT_TRUE(settle([&] { return picker->pNextBtn()->isEnabled(); }));
        press(picker->pNextBtn());
        auto* editor = dynamic_cast<MaskViewController*>(flow()->pMaskViewController());
        EXPECT_TRUE(settle([&] { return isQuiet() && !editor->pMaskView()->isLoading(); }));
        linger();
        // The number is absolute, so this step fits once into a test, before any other step that
        // prepares an editor.
        EXPECT_EQ(traced("PRE-Process"), 1) << "the editor is prepared once";
        EXPECT_EQ(editor->pArrImagePaths(), QStringList({"1", "2"}));
        return editor;
    }

    ResultViewController* strokeAndCompose(MaskViewController* editor) {
        platform::TouchSimulator finger(window());
        platform::View* canvas = editor->pMaskView();
        // Draws one level stroke across the middle of the canvas, from 10% to 90% of its width, in
        // moves of 2% so that it arrives as a drag and not as one jump.
        finger.press(onScreen(canvas, {0.1, 0.5}));
        for (double x = 0.12; x <= 0.9; x += 0.02) finger.moveTo(onScreen(canvas, {x, 0.5}));
        finger.release(onScreen(canvas, {0.9, 0.5}));
        // Stepped time stands still during the stroke, so it is moved on by hand to set the next
        // press apart from it.
        platform::Clock::shared().advance(0.35);
        press(editor->pBtnNext());
        EXPECT_TRUE(settle([&] { return resultOnTop() && isQuiet(); }));
        linger();
        EXPECT_EQ(screensOnTheStack<ResultViewController>(), 1);
        EXPECT_EQ(traced("do process finished"), 1);
        return resultOnTop();
    }

    ResultMenuViewController* openMenu(ResultViewController* result) {
        // The menu is the side panel's controller and not a screen on the navigation stack, so the
        // wait is for the panel. The result is null if the panel holds something else.
        press(result->pBtnMenu());
        EXPECT_TRUE(settle([&] { return reveal()->isPanelShown() && isQuiet(); }));
        return dynamic_cast<ResultMenuViewController*>(reveal()->panelController());
    }

    void answerAlert(const QString& expected) {
        // Waits for the alert because it may appear only after a job ends. Its first button is
        // pressed once even in a run with double presses.
        ASSERT_TRUE(settle([] { return platform::AlertController::visibleAlert() != nullptr; }));
        platform::AlertController* alert = platform::AlertController::visibleAlert();
        EXPECT_EQ(alert->message(), expected);
        tapOnce(alert->buttons().at(0));
        ASSERT_TRUE(settle([&] { return !platform::AlertController::visibleAlert() && isQuiet(); }));
    }

    QStringList savedPictures() const { return QDir(pictures.path()).entryList({"*.jpg"}, QDir::Files); }

    void save(ResultMenuViewController* menu) {
        press(menu->pBtnSave());
        answerAlert("Save successfully Completed");
        linger();
        EXPECT_FALSE(platform::AlertController::visibleAlert());
        // The library is a fresh folder for this test, so a second file would mean that the double
        // press saved twice. For the same reason this step fits once into a test.
        ASSERT_EQ(savedPictures().size(), 1);
        // What was saved is the composed picture (no filter, crop or turn on it).
        QFile saved(QDir(pictures.path()).filePath(savedPictures().front()));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QImage picture = platform::JpegCodec::decode(saved.readAll());
        const std::optional<QByteArray> result = QSFileManager::sharedManager().loadData(MXCore::kResultPath);
        ASSERT_TRUE(result);
        const QImage composed = platform::JpegCodec::decode(*result);
        EXPECT_EQ(picture.size(), kRoadFrameSize);
        // JPEG is lossy, so the pictures are compared by their mean difference and not byte by
        // byte.
        EXPECT_LT(meanChannelDifference(picture, composed), 2.0);
    }

    QString saveDraft(ResultMenuViewController* menu) {
        press(menu->pBtnSaveDraft());
        answerAlert("Save Draft successfully Completed");
        linger();
        EXPECT_FALSE(platform::AlertController::visibleAlert());
        const auto drafts = MXDraftManager::sharedManager().loadDraftDatas();
        // SetUp removed all earlier drafts, so exactly one must exist, even after a double press.
        EXPECT_EQ(drafts.size(), 1u);
        return drafts.empty() ? QString() : drafts.front()->path();
    }

    void goHome(ResultMenuViewController* menu) {
        press(menu->pBtnHome());
        ASSERT_TRUE(settle([&] { return isQuiet(); }));
        int popups = 0;
        // childOf would return the first notice and hide a second one, so the notices are counted
        // before one is fetched.
        for (platform::ViewController* child : menu->childViewControllers())
            popups += dynamic_cast<RetakePopupViewController*>(child) != nullptr;
        EXPECT_EQ(popups, 1) << "one notice for Home";
        auto* notice = childOf<RetakePopupViewController>(menu);
        ASSERT_NE(notice, nullptr);
        press(notice->pCheckBtn());
        ASSERT_TRUE(settle([&] { return navigation()->topViewController() == home() && isQuiet(); }));
        linger();
        // State 0 is expected back at home, against state 1 in startCamera and backToTheCamera,
        // where the camera is loaded.
        EXPECT_EQ(home()->curState(), 0);
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);
        EXPECT_FALSE(reveal()->isPanelShown());
    }

    MaskViewController* reopenDraft() {
        press(home()->_pBtnLoadDraft);
        DraftViewController* browser = nullptr;
        EXPECT_TRUE(settle([&] {
            // The browser is fetched again at each check, since it may not exist until the press
            // has taken effect. One thumbnail is expected because saveDraft left one draft.
            browser = home()->drafts()->draftBrowser();
            return browser && browser->thumbButtons().size() == 1 && isQuiet();
        }));
        if (!browser) return nullptr;
        press(browser->thumbButtons().front());
        EXPECT_TRUE(settle([&] { return flow() && isQuiet(); }));
        auto* editor = flow() ? dynamic_cast<MaskViewController*>(flow()->pMaskViewController()) : nullptr;
        // The editor is tested first, so that a null one fails the expectation without being used
        // in the wait.
        EXPECT_TRUE(editor && settle([&] { return !editor->pMaskView()->isLoading() && isQuiet(); }));
        linger();
        EXPECT_EQ(screensOnTheStack<MakeViewController>(), 1);
        return editor;
    }

    void backToTheCamera(MaskViewController* editor) {
        press(editor->pBtnBack());
        // Leaving the editor takes a confirmation, so the popup has to be up before its button can
        // be pressed.
        ASSERT_TRUE(settle([&] { return editor->backPopup() && isQuiet(); }));
        press(editor->backPopup()->pCheckBtn());
        PhotoSelectViewController* picker = flow()->pSelectViewController();
        // An empty image array shows that the editor has let go of its pictures; the picker must
        // be loaded as well before its gallery is read.
        ASSERT_TRUE(settle([&] { return isQuiet() && picker->isLoaded() && editor->pImageArray().isEmpty(); }));
        GalleryViewController* gallery = picker->gallery();
        // The plus item, which leads back to the camera, is the last in the gallery. The state
        // check guards against pressing a shot instead.
        GalleryItemController* plus = gallery->getGalleryItemByIdx(gallery->itemCount() - 1);
        ASSERT_EQ(plus->eState(), GalleryItemStatePlus);
        press(plus->view());
        ASSERT_TRUE(settle([&] { return navigation()->topViewController() == home() && isQuiet() && camera()->isCameraLoaded(); }));
        linger();
        EXPECT_EQ(home()->curState(), 1);
    }

    // Stands in for the user's photo library from SetUp to TearDown, so savedPictures sees nothing
    // but what this test saved.
    TempDir pictures;
    std::unique_ptr<AppDelegate> delegate;

private:
    // These four hold what SetUp found, for TearDown to put back.
    QString previousLibrary_;
    bool guideWasOn_ = true;
    bool autoFitWasOn_ = true;
    int ratingCountdown_ = 0;
    // How many times done() has run in this test.
    int handOvers_ = 0;
    std::vector<std::string> trace_;
};

}  // namespace testing_support
