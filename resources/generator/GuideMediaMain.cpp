// Records the guide movie's frames from the application's own screens over the sample camera:
// shots, picking, painting and the composed picture; and the tutorial's pictures, each page
// showing the screen of the step its text is about. Everything runs offscreen on the stepped
// clock, so the same build gives the same frames.
//
//   guide_media --device phone5 --out FOLDER [--fps 10] [--scale 1] [--tutorial FOLDER]
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>

#include "app/AppDelegate.h"
#include "app/AppOptions.h"
#include "app/QSDesktopUrlOpener.h"
#include "app/QSLocalNotificationScheduler.h"
#include "app/QSLocalPushService.h"
#include "app/QSNotiAlertView.h"
#include "capture/CameraView.h"
#include "capture/GalleryItemController.h"
#include "capture/GalleryViewController.h"
#include "capture/MakeViewController.h"
#include "capture/MXShotButton.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/QSStartButton.h"
#include "capture/ViewController.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "editor/ResultViewController.h"
#include "foundation/LocaleManager.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "resources/generator/ScreenRecorder.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"

namespace {

// The screens the tutorial's pages show, by the step of the road they stand for.
enum class Stage { Camera, SecondShot, ThirdShot, Editor, Painted, Result };

// Drives the application along one road from the camera to the composed picture. shoot(), pick(),
// paint() and compose() must run in this order, since each starts on the screen the one before it
// left. The delegate and the recorder are only referred to and must outlive it.
struct Road {
    AppDelegate& delegate;
    ScreenRecorder& recorder;
    // Holds only the stages reached so far; keeping a stage again replaces its picture.
    std::map<Stage, QImage> stills;

    void keep(Stage stage) { stills[stage] = recorder.still(2.0); }

    platform::NavigationController* navigation() const {
        // The cast is not checked at run time: the side panel's centre must be a navigation
        // controller.
        return static_cast<platform::NavigationController*>(delegate.revealSideViewController()->centerController());
    }
    platform::ViewController* top() const { return navigation()->topViewController(); }
    // True when no full-size indicator is turning, no animation is running and the navigation view
    // is not in a transition. The waits below use it so that a tap does not land on a screen still
    // in motion.
    bool isQuiet() const {
        return !QSIndicator_FullSize::sharedInstance().isAnimating() &&
               platform::Animator::shared().runningAnimationCount() == 0 &&
               !platform::TransitionRunner::shared().isRunning(navigation()->view());
    }
    // Returns false so that callers can report and leave in one statement. Those returning a
    // pointer or an exit code put their own value after a comma, as in "return fail(...),
    // nullptr".
    bool fail(const char* what) const {
        std::fprintf(stderr, "guide_media: %s\n", what);
        return false;
    }

    bool shoot(ViewController* home) {
        recorder.tap(home->_pBtnStart);
        if (!recorder.recordUntil([&] { return home->curState() == 1 && home->cameraView(); }, 3)) return fail("no camera");
        // Fetched only after the wait, whose condition includes that the camera view exists.
        CameraView* camera = home->cameraView();
        const auto showsPicture = [&] {
            const QImage shown = recorder.frame();
            // A loaded camera may still show black, so one pixel of the frame is tested as well,
            // halfway across and a third of the way down: (160, 189) in a 320 x 568 frame.
            return camera->isCameraLoaded() && shown.pixelColor(shown.width() / 2, shown.height() / 3) != QColor(Qt::black);
        };
        if (!recorder.settleUntil(showsPicture, 30)) return fail("no camera picture");
        recorder.record(1.2);
        keep(Stage::Camera);
        for (int shot = 1; shot <= 3; ++shot) {
            recorder.tap(home->_pBtnShot);
            // Waits for the count to reach this shot and for the work queue to empty, so the next
            // tap does not meet the work of the last one. The count is compared exactly, so it
            // must start from 0.
            if (!recorder.recordUntil([&] { return camera->takenCount() == shot && MXThreadQueue::sharedInstance().isEmptyQueue(); }, 5))
                return fail("shot not taken");
            recorder.record(0.9);
            // After the first shot the screen is ready for the second, hence the stage's name. The
            // third shot leaves no still, as no stage stands for it.
            if (shot == 1) keep(Stage::SecondShot);
            if (shot == 2) keep(Stage::ThirdShot);
        }
        return true;
    }

    MakeViewController* pick(ViewController* home) {
        recorder.tap(home->_pBtnRight);
        MakeViewController* flow = nullptr;
        // The condition sets flow anew at each check, so after the wait it holds the top
        // controller as last seen, or null if that was of another class.
        recorder.recordUntil(
            [&] {
                flow = dynamic_cast<MakeViewController*>(top());
                return flow && flow->pSelectViewController() && flow->pSelectViewController()->isLoaded() && isQuiet();
            },
            6);
        if (!flow) return fail("no picker"), nullptr;
        recorder.record(0.6);
        PhotoSelectViewController* picker = flow->pSelectViewController();
        // Takes the first and the third of the three shots. The line that paint() draws is placed
        // for the figure in the third, so another choice here needs another line there.
        for (int item : {0, 2}) {
            if (!picker->gallery()->getGalleryItemByIdx(item)) return fail("no shot to pick"), nullptr;
            recorder.tap(picker->gallery()->getGalleryItemByIdx(item)->view());
            recorder.record(0.6);
        }
        // The button may stay disabled for a while after the picks, so the tap waits for it.
        recorder.recordUntil([&] { return picker->pNextBtn()->isEnabled(); }, 5);
        recorder.tap(picker->pNextBtn());
        return flow;
    }

    MaskViewController* paint(MakeViewController* flow) {
        // The cast gives null for a missing controller as well as for one of another class, so one
        // test covers both.
        auto* editor = dynamic_cast<MaskViewController*>(flow->pMaskViewController());
        if (!editor) return fail("no editor"), nullptr;
        recorder.recordUntil([&] { return isQuiet() && !editor->pMaskView()->isLoading(); }, 20);
        recorder.record(0.8);
        // Kept before the stroke, so this still shows the unpainted editor; the one after the
        // stroke shows the highlight.
        keep(Stage::Editor);
        // A closed line round the subject of the second picked shot, which stands to the right.
        platform::View* canvas = editor->pMaskView();
        const QRectF b = canvas->bounds();
        std::vector<QPointF> loop;
        // Centre and radii are fractions of the canvas: the loop spans 0.68 to 0.96 across and
        // 0.19 to 0.93 down, so it stays inside.
        const QPointF centre(0.82, 0.56);
        // Steps of 4 degrees make 91 points; the last one, at 360 degrees, falls on the first and
        // closes the line.
        for (int i = 0; i <= 90; ++i) {
            const double angle = 2 * M_PI * i / 90;
            const QPointF unit(centre.x() + 0.14 * std::cos(angle), centre.y() + 0.37 * std::sin(angle));
            loop.push_back(canvas->convertPointTo(QPointF(b.width() * unit.x(), b.height() * unit.y()), nullptr));
        }
        recorder.stroke(loop);
        recorder.record(1.5);
        keep(Stage::Painted);
        return editor;
    }

    bool compose(MaskViewController* editor) {
        recorder.tap(editor->pBtnNext());
        // The composition's wait is cut from the movie: only its end shows.
        if (!recorder.waitUntil([&] { return dynamic_cast<ResultViewController*>(top()) && isQuiet(); }, 60))
            return fail("no result");
        recorder.record(2.5);
        keep(Stage::Result);
        return true;
    }
};

// The step a tutorial page's text is about: the question that opens a topic and its "Done!"
// show the composed picture; options and highlighting the editor; the shots the camera.
Stage stageOfPage(const QString& text, bool opensTopic) {
    // The first match decides, so the order of the tests matters. A page that opens a topic shows
    // the result whatever words it holds, and a text with both "Auto Fit" and "preview" shows the
    // unpainted editor.
    if (opensTopic || text.startsWith("Done!")) return Stage::Result;
    if (text.contains("Edge Blurring") || text.contains("Auto Fit")) return Stage::Editor;
    // The search minds case, so words that may begin a sentence are listed in both forms.
    for (const char* word : {"Highlight", "highlight", "Erase", "erase", "outline", "preview"}) {
        if (text.contains(word)) return Stage::Painted;
    }
    // The sample's figure stands in the middle, then on the left, then on the right.
    if (text.contains("third photo") || text.contains("move to the right")) return Stage::ThirdShot;
    // A text that names both the second and the third photo has already gone to the third.
    if (text.contains("second photo") || text.contains("on the left")) return Stage::SecondShot;
    return Stage::Camera;
}

// A 4:3 picture holding the screen, whole, in the middle of a dark ground.
QImage pagePicture(const QImage& screen) {
    QImage picture(640, 480, QImage::Format_RGB888);
    picture.fill(QColor(32, 30, 36));
    // 456 rows with 12 above leave 12 below in the 480. A 320 x 568 screen becomes 257 wide and
    // starts at x = 191.5. A screen more than about 1.4 times as wide as it is high would lose its
    // sides.
    const QImage fitted = screen.scaledToHeight(456, Qt::SmoothTransformation);
    QPainter painter(&picture);
    painter.drawImage(QPointF((640 - fitted.width()) / 2.0, 12), fitted);
    return picture;
}

bool writeTutorialPictures(const Road& road, const QString& folder) {
    // Pages in each topic, 62 in all. The loop below runs over exactly these nine entries, so its
    // limit must change with the table.
    static const int kPages[] = {6, 6, 6, 8, 8, 8, 8, 6, 6};
    QDir().mkpath(folder);
    int page = 0;
    for (int topic = 0; topic < 9; ++topic) {
        for (int index = 0; index < kPages[topic]; ++index, ++page) {
            // The page number runs on across topics, so the texts must have consecutive numbers,
            // 3382 to 3443, in page order. The first page of the second topic is page 6: text
            // 3388, written as c2_p1.jpg.
            const QString text = LocaleManager::stringByLocale(3382 + page);
            const auto still = road.stills.find(stageOfPage(text, index == 0));
            // Stops at the first missing still or failed write; pictures written before it stay in
            // the folder.
            if (still == road.stills.end()) return road.fail("a screen of the tutorial was not recorded");
            const QString name = QString("%1/c%2_p%3.jpg").arg(folder).arg(topic + 1).arg(index + 1);
            if (!pagePicture(still->second).save(name, "JPEG", 82)) return road.fail("cannot write a tutorial picture");
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("multiplo-guide-media");
    QCommandLineParser options;
    options.addOption({"device", "device profile", "name", "phone5"});
    options.addOption({"out", "folder for the frames", "folder"});
    options.addOption({"fps", "frames per second", "rate", "10"});
    options.addOption({"scale", "pixels per point of the frames", "scale", "1"});
    options.addOption({"tutorial", "folder for the tutorial's pictures", "folder"});
    options.process(application);
    // Exit code 2 stands for wrong options, 1 for a run that broke off on the way.
    if (!options.isSet("out")) {
        std::fprintf(stderr, "guide_media: --out FOLDER is needed\n");
        return 2;
    }
    QString error;
    // The application's settings go through its own option reader in the form of a command line,
    // the program's name first.
    if (!AppOptions::apply({argv[0], "--device", options.value("device"), "--camera", "sample"}, &error)) {
        std::fprintf(stderr, "guide_media: %s\n", qPrintable(error));
        return 2;
    }
    // Switched before the delegate exists, so the launch already runs on the stepped clock.
    platform::Clock::shared().setStepped(true);
    // The same texts on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A returning user with the guide off: no what's-new overlay, no movie, no guide boxes.
    QSFileManager::sharedManager().setPropertyFloat(2.3f, "PROPERTY_KEY_VERSION");
    MXProperty::sharedInstance().setProperty(PROPERTY_GUIDE, false);
    MXProperty::sharedInstance().setRatingPopupFrequency(-1);

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Declared before the delegate and therefore destroyed after it, so the services are still
    // there while it is being torn down.
    QSLocalPushService push(defaults);
    QSNotiAlertView alerts;
    QSDesktopUrlOpener urls;
    QSLocalNotificationScheduler reminders;
    AppDelegate delegate({push, alerts, urls, defaults, QSGoogleAnlayticsClient::sharedInstance(), reminders});
    delegate.didFinishLaunchingWithOptions({});

    // Takes the window by reference, so it can only be made once the delegate has one.
    ScreenRecorder recorder(*delegate.window(), options.value("out"), options.value("fps").toDouble(),
                            options.value("scale").toDouble());
    Road road{delegate, recorder};
    // Tells the recorder whether the application still has work in hand: a queue that is not
    // empty, or a mask view that is loading. The editor is looked up at each call because it is
    // only there while the picking flow is on top.
    recorder.setBusy([&road] {
        if (!MXThreadQueue::sharedInstance().isEmptyQueue()) return true;
        auto* flow = dynamic_cast<MakeViewController*>(road.top());
        auto* editor = flow ? dynamic_cast<MaskViewController*>(flow->pMaskViewController()) : nullptr;
        return editor && editor->pMaskView() && editor->pMaskView()->isLoading();
    });
    recorder.record(1.0);
    auto* home = dynamic_cast<ViewController*>(road.top());
    if (!home) return road.fail("no home screen"), 1;
    if (!road.shoot(home)) return 1;
    MakeViewController* flow = road.pick(home);
    if (!flow) return 1;
    MaskViewController* editor = road.paint(flow);
    if (!editor || !road.compose(editor)) return 1;
    std::printf("%d frames\n", recorder.frameCount());
    // Comes last because the pages draw on stills from the whole road, up to the result.
    if (options.isSet("tutorial") && !writeTutorialPictures(road, options.value("tutorial"))) return 1;
    // Lets the queue's workers finish before the delegate and the services above go out of scope.
    MXThreadQueue::sharedInstance().waitForWorkersForTesting();
    return 0;
}
