/*
 * Drives the make flow through touches on a launched application: pick two shots, paint on the
 * second, compose, then use the result menu to save, keep a draft, share, print or go home. The
 * fixture launches the delegate over fake services and writes the shots to disk, and its helpers
 * each walk one stretch of the road, so tests chain them in screen order. Time is stepped by hand,
 * and settle moves the clock while it runs the main queue. A red block in shot 2 shows whether the
 * painted mask reached the preview, the screen and the saved file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <climits>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "app/QSLocalNotificationScheduler.h"
#include "capture/GalleryItemController.h"
#include "capture/GalleryViewController.h"
#include "capture/MakeViewController.h"
#include "capture/MakeViewDelegate.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/RetakePopupViewController.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "editor/CropableView.h"
#include "editor/ResultViewController.h"
#include "engine/MXCore.h"
#include "engine/MXDraftManager.h"
#include "engine/MXEditHistroy.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/JpegCodec.h"
#include "platform/SampleScene.h"
#include "platform/UserDefaults.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/controller/AlertController.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/print/PrintOrderComponent.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "share/ResultMenuViewController.h"
#include "share/ShareViewController.h"
#include "tests/app/AppServiceFakes.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSShadeButton.h"
#include "ui/QSTransitionController.h"

namespace {

constexpr int kGuideProperty = 2;
// The saved and shared pictures are expected back at this size, while the editor's masks and the
// preview are 640 by 852.
const QSize kShotSize(600, 800);
// Shot 2 carries a red block over its middle, so that what it shows through is easy to find.
const QRectF kRedBlock(0.3, 0.3, 0.4, 0.4);

// The block is painted with 220, 20, 20, so these limits leave a margin of 50 on red and 70 on
// green and blue for JPEG loss and scaling.
bool isRed(QRgb pixel) { return qRed(pixel) > 170 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }

// The home screen at the root of the navigation: hears how the make flow ends.
class FlowHome : public platform::ViewController, public MakeViewDelegate {
public:
    // Keeps one entry per call, so a test can check both the answer and that it came just once.
    void childViewDismissed(bool goHome) override { dismissals.push_back(goHome); }
    std::vector<bool> dismissals;
};

// The application started as at launch (its screens connected), over fakes of the outside
// world, on the phone, with frames of the sample scene as shots 1 and 2 in the instance folder.
class MakeFlowRoad : public ::testing::Test, protected testing_support::AppServiceFakes {
protected:
    void SetUp() override {
        // The clock is stepped before the services and the delegate exist, so nothing they
        // schedule runs on real time.
        platform::Clock::shared().setStepped(true);
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(device()));
        QSDeviceInfo::resetTabletAnswerForTesting();
        platform::AppPaths::setPhotoLibrary(pictures.path() + "/Pictures");
        MXProperty::sharedInstance().setProperty(kGuideProperty, false);
        MXProperty::sharedInstance().setRatingPopupFrequency(-1);
        makeServices();
        AppDelegate::Hooks hooks;
        // Keeps a plain pointer to the screen it hands over, for comparing it with the top of the
        // navigation later.
        hooks.makeHomeScreen = [this](const QString&) { return home = new FlowHome(); };
        delegate = std::make_unique<AppDelegate>(services(), std::move(hooks));
        delegate->didFinishLaunchingWithOptions({});
        writeShots();
    }

    // Asked from SetUp and not from a constructor, where the override of a derived fixture would
    // not yet take effect.
    virtual const char* device() const { return "phone5"; }

    // The order matters: queued worker jobs finish while the screens still exist, then the screens
    // go with the delegate, then callbacks left on the main queue run, and the shared core is
    // reset last. Resetting earlier could pull the core's state from under a job that still uses
    // it.
    void TearDown() override {
        testing_support::pumpUntil([] { return MXThreadQueue::sharedInstance().isEmptyQueue(); });
        delegate.reset();
        testing_support::drainMainQueue();
        MXCore::sharedInstance().reset();
    }

    // Writes the shots under the names 1_o.dat and 2_o.dat, with thumbnails 1_t.dat and 2_t.dat;
    // the content is JPEG in spite of the ending. A failed assertion here leaves this function
    // alone, not the test.
    static void writeShots() {
        const platform::SampleScene scene(kShotSize);
        QSFileManager& files = QSFileManager::sharedManager();
        files.createPath("instance/original");
        files.createPath("instance/thumb");
        for (int id = 1; id <= 2; ++id) {
            QImage shot = scene.frame(id - 1);
            if (id == 2) {
                QPainter painter(&shot);
                // On a 600 by 800 shot the block starts at 180, 240 and is 240 wide and 320 high.
                const QRectF block(kRedBlock.x() * shot.width(), kRedBlock.y() * shot.height(),
                                   kRedBlock.width() * shot.width(), kRedBlock.height() * shot.height());
                painter.fillRect(block, QColor(220, 20, 20));
            }
            // Height follows from the width: a 600 by 800 shot gives a thumbnail of 128 by about
            // 171.
            const QImage thumb = shot.scaledToWidth(128, Qt::SmoothTransformation);
            ASSERT_TRUE(files.saveData(platform::JpegCodec::encode(shot, 0.9f), QString("instance/original/%1_o.dat").arg(id)));
            ASSERT_TRUE(files.saveData(platform::JpegCodec::encode(thumb, 0.9f), QString("instance/thumb/%1_t.dat").arg(id)));
        }
    }

    // Runs the main queue with the clock moving on, until the condition holds.
    static bool settle(const std::function<bool()>& condition) {
        return testing_support::pumpUntil(
            [&] {
                // The clock moves before the condition is tested, so at least one step of 0.05
                // seconds passes. An animation of 0.3 seconds needs about six rounds.
                platform::Clock::shared().advance(0.05);
                return condition();
            },
            60000);
    }

    // No overlay up, nothing moving and no screen change under way: the screen shows what it
    // holds and takes touches as a user would give them.
    bool isQuiet() {
        return !QSIndicator_FullSize::sharedInstance().isAnimating() &&
               platform::Animator::shared().runningAnimationCount() == 0 &&
               !platform::TransitionRunner::shared().isRunning(navigation()->view());
    }

    platform::Window& window() { return *delegate->window(); }
    platform::SidePanelController* reveal() { return delegate->revealSideViewController(); }
    platform::NavigationController* navigation() {
        // The cast is unchecked and relies on the launch putting a navigation controller in the
        // centre of the side panel controller.
        return static_cast<platform::NavigationController*>(reveal()->centerController());
    }
    // The touch goes to the window at the target's centre and not to the target itself, so the
    // target has to be on screen and uncovered. A null target fails the test but returns only from
    // this helper.
    void tap(platform::View* target) {
        ASSERT_NE(target, nullptr);
        platform::TouchSimulator(window()).tap(target->convertPointTo(target->bounds().center(), window().view()));
    }
    // Takes a place as a fraction of the view's size and gives it in window coordinates: {0.5,
    // 0.5} is the centre and {1, 1} the bottom right corner.
    QPointF onScreen(platform::View* v, const QPointF& fraction) {
        const QRectF b = v->bounds();
        return v->convertPointTo(QPointF(b.width() * fraction.x(), b.height() * fraction.y()), window().view());
    }

    // Pushes the make flow as the home screen does once the shots are taken.
    MakeViewController* openFreshFlow() {
        auto* flow = new MakeViewController(platform::LayoutLoader::nameForIdiom("MakeViewController"),
                                            MakeViewTypeInstance, "instance", nullptr);
        // The delegate is set before the push, so that the home screen hears the end of the flow
        // however early it comes.
        flow->setDelegate(home);
        QSTransitionController::transitionViewControllerPush(navigation(), home, flow,
                                                             platform::TransitionDirection::FromTop);
        // The screen takes touches once it has come down.
        EXPECT_TRUE(settle([&] {
            // The picker may not exist in the first rounds, so its pointer is tested before it is
            // asked whether it has loaded.
            return flow->pSelectViewController() && flow->pSelectViewController()->isLoaded() && isQuiet();
        }));
        return flow;
    }

    // Picks both shots, Next, and waits until the editor has come down with its canvas loaded.
    MaskViewController* pickBothShots(MakeViewController* flow) {
        PhotoSelectViewController* picker = flow->pSelectViewController();
        // ASSERT macros need a function that returns void. Here EXPECT records the failure and a
        // separate return hands back nullptr, which callers check.
        EXPECT_NE(picker->gallery()->getGalleryItemByIdx(1), nullptr);
        if (!picker->gallery()->getGalleryItemByIdx(1)) return nullptr;
        // The order of the taps fixes the layers: shot 1 becomes layer 0 and shot 2 layer 1, the
        // one whose mask the tests read.
        tap(picker->gallery()->getGalleryItemByIdx(0)->view());
        tap(picker->gallery()->getGalleryItemByIdx(1)->view());
        EXPECT_TRUE(settle([&] { return picker->pNextBtn()->isEnabled(); }));
        tap(picker->pNextBtn());
        auto* editor = dynamic_cast<MaskViewController*>(flow->pMaskViewController());
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        const double height = flow->view()->bounds().height();
        EXPECT_TRUE(settle([&] { return isQuiet() && !editor->pMaskView()->isLoading(); }));
        // The two containers have changed places: the editor fills the view and the picker sits
        // one full height below. For a height of 568 the centres are at 284 and 852.
        EXPECT_EQ(flow->pMaskViewContainer()->center().y(), height / 2);
        EXPECT_EQ(flow->pPhotoSelectContainer()->center().y(), 1.5 * height);
        return editor;
    }

    // One stroke across the middle of the canvas on the edited layer.
    void paintAcrossTheMiddle(MaskViewController* editor) {
        platform::TouchSimulator finger(window());
        platform::View* canvas = editor->pMaskView();
        finger.press(onScreen(canvas, {0.1, 0.5}));
        for (double x = 0.12; x <= 0.9; x += 0.02) finger.moveTo(onScreen(canvas, {x, 0.5}));
        finger.release(onScreen(canvas, {0.9, 0.5}));
    }

    // Two places inside shot 2's red block, from the edited layer's mask: the painted pixel
    // nearest the picture's middle, and a pixel with nothing painted within 20 pixels.
    struct Probe {
        // A point of -1, -1 means that no such pixel was found, so tests check x before they use
        // it.
        QPoint painted{-1, -1};
        QPoint unpainted{-1, -1};
    };
    static Probe probeMask(const uint8_t* mask, QSize size) {
        Probe probe;
        // The search area is the red block less 20 pixels on each side, which keeps both places
        // off its blurred edges and the look-around below inside the mask. For 640 by 852 it
        // starts at 212, 275 and is 216 wide and 300 high.
        const QRect block(int(kRedBlock.x() * size.width()) + 20, int(kRedBlock.y() * size.height()) + 20,
                          int(kRedBlock.width() * size.width()) - 40, int(kRedBlock.height() * size.height()) - 40);
        const QPoint middle = block.center();
        // The mask holds one byte per pixel, row after row, with no padding between rows.
        auto at = [&](int x, int y) { return mask[y * size.width() + x]; };
        // Reads the 41 by 41 pixels around a place and treats values up to 2 as unpainted, so a
        // faint trace does not count but the soft rim of the stroke does.
        auto clearAround = [&](int x, int y) {
            for (int dy = -20; dy <= 20; ++dy)
                for (int dx = -20; dx <= 20; ++dx)
                    if (at(x + dx, y + dy) > 2) return false;
            return true;
        };
        int best = INT_MAX;
        for (int y = block.top(); y <= block.bottom(); ++y) {
            for (int x = block.left(); x <= block.right(); ++x) {
                const int distance = (QPoint(x, y) - middle).manhattanLength();
                // Asks for almost full paint, so that shot 2 shows with hardly any of shot 1 mixed
                // in. On equal distance the pixel found first stays. The comma puts both
                // assignments under the one condition.
                if (at(x, y) >= 254 && distance < best) best = distance, probe.painted = QPoint(x, y);
                // Keeps the first match from the top and skips the costly look-around once there
                // is one.
                if (probe.unpainted.x() < 0 && clearAround(x, y)) probe.unpainted = QPoint(x, y);
            }
        }
        return probe;
    }
    static QPoint scaled(QPoint p, QSize from, QSize to) {
        // Multiplies before dividing, since these are whole numbers: 320, 426 in a 640 by 852
        // picture becomes 300, 400 in one of 600 by 800.
        return QPoint(p.x() * to.width() / from.width(), p.y() * to.height() / from.height());
    }

    // A stroke on the edited layer, then Next as soon as the bar is back; the result screen once
    // it has come in.
    ResultViewController* composeAfterAStroke(MaskViewController* editor) {
        paintAcrossTheMiddle(editor);
        // A single jump of the clock, without settle, brings the bar back while leaving the main
        // queue alone, so Next is tapped as early as possible.
        platform::Clock::shared().advance(0.35);
        tap(editor->pBtnNext());
        EXPECT_TRUE(settle([&] { return resultOnTop() != nullptr && isQuiet(); }));
        return resultOnTop();
    }

    // Home in the menu, confirmed in its notice.
    void confirmHome(ResultMenuViewController* menu) {
        tap(menu->pBtnHome());
        // The notice is a child of the menu and exists as soon as the tap is handled, but it takes
        // its own tap only after it has come to rest.
        auto* popup = childOf<RetakePopupViewController>(menu);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->eType(), 2);
        settle([&] { return isQuiet(); });
        tap(popup->pCheckBtn());
    }

    // Gives nullptr while another screen is on top, which lets settle use it as a condition.
    ResultViewController* resultOnTop() { return dynamic_cast<ResultViewController*>(navigation()->topViewController()); }

    ResultMenuViewController* openMenu(ResultViewController* result) {
        tap(result->pBtnMenu());
        // The menu takes touches once it has slid in.
        EXPECT_TRUE(settle([&] { return reveal()->isPanelShown() && isQuiet(); }));
        return dynamic_cast<ResultMenuViewController*>(reveal()->panelController());
    }

    // Looks at direct children only and returns the first of the wanted type, or nullptr. Tests
    // also poll it to see that a screen has been removed again.
    template <typename T>
    static T* childOf(platform::ViewController* parent) {
        for (platform::ViewController* child : parent->childViewControllers()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // The result of settle is not needed: if no alert came in time, visibleAlert returns nullptr
    // and the caller's assertion reports it.
    platform::AlertController* waitForAlert() {
        settle([] { return platform::AlertController::visibleAlert() != nullptr; });
        return platform::AlertController::visibleAlert();
    }

    // Declared ahead of the delegate, so the folder that serves as photo library is removed after
    // the screens are gone, even if TearDown did not run.
    testing_support::TempDir pictures;
    std::unique_ptr<AppDelegate> delegate;
    FlowHome* home = nullptr;
};

// Follows one pair of pixels, one painted and one not, through the stages: composed preview,
// rendered window and saved file. The painted one must be red and the other must not at each
// stage, so neither a lost mask nor a picture showing shot 2 all over can pass.
TEST_F(MakeFlowRoad, PaintedShotShowsThroughTheResultAndTheSavedPictureAndHomeEndsTheFlow) {
    MakeViewController* flow = openFreshFlow();
    MaskViewController* editor = pickBothShots(flow);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pArrImagePaths(), QStringList({"1", "2"}));

    // Next as soon as the bar is back after the stroke: the composition must wait for the
    // stroke's push, which the canvas's worker may still be running.
    ResultViewController* result = composeAfterAStroke(editor);
    ASSERT_NE(result, nullptr);
    const QImage preview = result->pOriginImage().pixels();
    // The mask is read with this size below, so a place found in the mask is the same pixel in the
    // preview.
    ASSERT_EQ(preview.size(), QSize(640, 852));
    const Probe probe = probeMask(editor->pMaskView()->canvas().getBitmapMask(1), preview.size());
    // Without this check a place that was not found would read the preview outside its bounds.
    ASSERT_GE(probe.painted.x(), 0);
    ASSERT_GE(probe.unpainted.x(), 0);
    EXPECT_TRUE(isRed(preview.pixel(probe.painted)));
    EXPECT_FALSE(isRed(preview.pixel(probe.unpainted)));

    // The picture on screen is the composed one, red where the stroke went.
    const QImage shown = window().renderImage(1);
    // The view may show the preview at another size, so the place goes through a fraction of the
    // view. The window is rendered at scale 1, so window coordinates serve as pixel positions.
    auto shownAt = [&](QPoint p) {
        const QPointF fraction(double(p.x()) / preview.width(), double(p.y()) / preview.height());
        return shown.pixel(onScreen(result->pResultImage(), fraction).toPoint());
    };
    EXPECT_TRUE(isRed(shownAt(probe.painted)));
    EXPECT_FALSE(isRed(shownAt(probe.unpainted)));

    ResultMenuViewController* menu = openMenu(result);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->delegate(), static_cast<MenuViewDelegate*>(result));
    EXPECT_EQ(reveal()->panelSide(), platform::PanelSide::Right);
    // With the menu open, what remains of the result screen is a strip at the left, exactly as
    // wide as its menu button.
    EXPECT_DOUBLE_EQ(navigation()->view()->frame().right(), result->pBtnMenu()->frame().width());
    // The menu is laid out for the whole screen: its buttons lie inside the window, clear of the strip.
    EXPECT_EQ(menu->view()->frame(), window().view()->bounds());
    for (platform::View* button : {static_cast<platform::View*>(menu->pBtnHome()), static_cast<platform::View*>(menu->pBtnPrint())}) {
        // Built from the button's top left and bottom right corners, both in window coordinates.
        const QRectF onWindow(onScreen(button, {0, 0}), onScreen(button, {1, 1}));
        EXPECT_TRUE(window().view()->bounds().contains(onWindow));
        EXPECT_GE(onWindow.left(), result->pBtnMenu()->frame().width());
    }

    // Save renders the full-size picture from the result file.
    tap(menu->pBtnSave());
    platform::AlertController* saved = waitForAlert();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->message(), "Save successfully Completed");
    saved->pressButton(0);
    const QStringList files = QDir(platform::AppPaths::photoLibrary()).entryList({"*.jpg"}, QDir::Files);
    // The folder was new for this test, so the one picture in it is the one just saved.
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(platform::AppPaths::photoLibrary()).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage full = platform::JpegCodec::decode(file.readAll());
    EXPECT_EQ(full.size(), kShotSize);
    // The saved picture has the size of the shots and not of the preview, so the places are scaled
    // before they are compared.
    EXPECT_TRUE(isRed(full.pixel(scaled(probe.painted, preview.size(), full.size()))));
    EXPECT_FALSE(isRed(full.pixel(scaled(probe.unpainted, preview.size(), full.size()))));

    // Home asks first; confirming tells the home screen and unwinds to it with the menu closed.
    confirmHome(menu);
    // Waits for both, because the navigation may reach the home screen before the panel has
    // closed.
    ASSERT_TRUE(settle([&] { return navigation()->topViewController() == home && !reveal()->isPanelShown(); }));
    EXPECT_EQ(home->dismissals, std::vector<bool>({true}));
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

// The same road on the tablet, with its own interface files.
class MakeFlowRoadOnTablet : public MakeFlowRoad {
protected:
    // The whole setup is inherited, so this one name switches the device profile, and with it the
    // window size and the interface files.
    const char* device() const override { return "pad"; }
};

// Checks the layout where the screen is 768 by 1024: five menu buttons have to lie inside the
// window and right of the strip, and the share screen has to fill it.
TEST_F(MakeFlowRoadOnTablet, TheResultMenuAndTheShareScreenShowWholeAndHomeEndsTheFlow) {
    MaskViewController* editor = pickBothShots(openFreshFlow());
    ASSERT_NE(editor, nullptr);
    ResultViewController* result = composeAfterAStroke(editor);
    ASSERT_NE(result, nullptr);
    ResultMenuViewController* menu = openMenu(result);
    ASSERT_NE(menu, nullptr);
    settle([&] { return isQuiet(); });
    const QRectF screen = window().view()->bounds();
    EXPECT_EQ(screen.size(), QSizeF(768, 1024));
    for (platform::View* button : {static_cast<platform::View*>(menu->pBtnHome()), static_cast<platform::View*>(menu->pBtnShare()),
                                   static_cast<platform::View*>(menu->pBtnSave()), static_cast<platform::View*>(menu->pBtnSaveDraft()),
                                   static_cast<platform::View*>(menu->pBtnPrint())}) {
        const QRectF onWindow(onScreen(button, {0, 0}), onScreen(button, {1, 1}));
        EXPECT_TRUE(screen.contains(onWindow));
        EXPECT_GE(onWindow.left(), result->pBtnMenu()->frame().width());
    }
    tap(menu->pBtnShare());
    // The share screen is a child of the side panel controller and not of the menu, which is how
    // it can cover the strip as well.
    auto* share = childOf<ShareViewController>(reveal());
    ASSERT_NE(share, nullptr);
    // The slide and the loading of the picture end independently, so both are awaited before the
    // screen is checked.
    ASSERT_TRUE(settle([&] { return isQuiet() && !share->mainImage().isNull(); }));
    EXPECT_EQ(share->view()->frame(), screen);
    tap(share->backBtn());
    ASSERT_TRUE(settle([&] { return childOf<ShareViewController>(reveal()) == nullptr && isQuiet(); }));
    confirmHome(menu);
    ASSERT_TRUE(settle([&] { return navigation()->topViewController() == home && !reveal()->isPanelShown(); }));
    EXPECT_EQ(home->dismissals, std::vector<bool>({true}));
}

// Goes through the menu items one after another on the same result, so each has to leave the menu
// usable for the next. The mask copied at the start is compared with the stored draft and again
// with the editor that reopens it.
TEST_F(MakeFlowRoad, MenuItemsWorkOnTheComposedPictureAndADraftReopensInTheEditorWithItsMask) {
    MaskViewController* editor = pickBothShots(openFreshFlow());
    ASSERT_NE(editor, nullptr);
    ResultViewController* result = composeAfterAStroke(editor);
    ASSERT_NE(result, nullptr);
    // A deep copy, one byte for each of the 640 by 852 pixels. The comparison at the end comes
    // after this editor has been left, when its canvas memory can no longer be relied on.
    const QByteArray paintedMask(reinterpret_cast<const char*>(editor->pMaskView()->canvas().getBitmapMask(1)),
                                 640 * 852);
    ResultMenuViewController* menu = openMenu(result);
    ASSERT_NE(menu, nullptr);

    // The draft keeps the shots, the painted mask and the result screen's picture as preview.
    tap(menu->pBtnSaveDraft());
    platform::AlertController* stored = waitForAlert();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->message(), "Save Draft successfully Completed");
    stored->pressButton(0);
    const auto drafts = MXDraftManager::sharedManager().loadDraftDatas();
    ASSERT_EQ(drafts.size(), 1u);
    const QList<QByteArray> draftMasks = MXDraftManager::sharedManager().loadDraftMaskList(drafts[0]->path());
    // Six entries come back although two shots were used; entry 1 belongs to shot 2 and must match
    // the painted mask byte for byte.
    ASSERT_EQ(draftMasks.size(), 6);
    EXPECT_EQ(draftMasks[1], paintedMask);

    // Share slides in over the whole window, the result screen's strip included, with the
    // final picture, and slides out again on Back.
    tap(menu->pBtnShare());
    auto* share = childOf<ShareViewController>(reveal());
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(settle([&] { return isQuiet() && !share->mainImage().isNull(); }));
    EXPECT_EQ(share->mainImage().pixels().size(), kShotSize);
    // The topmost view at the back button must belong to the share screen, which shows that
    // nothing lies over it.
    EXPECT_EQ(window().view()->hitTest(onScreen(share->backBtn(), {0.5, 0.5}))->isDescendantOf(share->view()), true);
    tap(share->backBtn());
    ASSERT_TRUE(settle([&] { return childOf<ShareViewController>(reveal()) == nullptr && isQuiet(); }));
    // Leaving the share screen returns to the open menu, so the panel must not have closed along
    // the way.
    EXPECT_TRUE(reveal()->isPanelShown());

    // Print hands the final picture to the print component, presented over the menu.
    tap(menu->pBtnPrint());
    ASSERT_TRUE(settle([&] { return menu->presentedViewController() != nullptr; }));
    ASSERT_NE(menu->printComponent(), nullptr);
    EXPECT_EQ(menu->presentedViewController(), menu->printComponent()->navigationController());
    // Dismissed without animation, so the menu is clear for the tap on Home that follows.
    menu->dismissViewController(false);

    // Home, then the draft opens straight in the editor with its mask restored.
    confirmHome(menu);
    ASSERT_TRUE(settle([&] { return navigation()->topViewController() == home && isQuiet(); }));
    // The flow takes six raw pointers, null where a layer has no mask. They point into held, a
    // separate list whose arrays must stay alive and unchanged while the flow reads them.
    std::vector<unsigned char*> masks(6, nullptr);
    QList<QByteArray> held = draftMasks;
    for (int i = 0; i < 6; ++i) {
        if (!held[i].isEmpty()) masks[i] = reinterpret_cast<unsigned char*>(held[i].data());
    }
    auto* flow = new MakeViewController(platform::LayoutLoader::nameForIdiom("MakeViewController"), MakeViewTypeDraft,
                                        drafts[0]->path(), masks.data());
    flow->setDelegate(home);
    QSTransitionController::transitionViewControllerPush(navigation(), home, flow, platform::TransitionDirection::FromTop);
    // Asked right after the push, without waiting: a flow opened from a draft has its editor from
    // the start and skips the picker.
    auto* reopened = dynamic_cast<MaskViewController*>(flow->pMaskViewController());
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(settle([&] { return isQuiet() && !reopened->pMaskView()->isLoading(); }));
    EXPECT_EQ(flow->pMaskViewContainer()->center().y(), flow->view()->bounds().height() / 2);
    EXPECT_EQ(reopened->pArrImagePaths(), QStringList({"1", "2"}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(reopened->pMaskView()->canvas().getBitmapMask(1)), 640 * 852),
              paintedMask);
}

// Goes back two steps, from the result to the editor and from the editor to the picker, confirming
// a notice each time. The mask has to survive the first step and the choice of shots the second.
TEST_F(MakeFlowRoad, BackFromTheResultKeepsTheMasksAndBackFromTheEditorBringsThePickerWithTheSameShots) {
    MakeViewController* flow = openFreshFlow();
    MaskViewController* editor = pickBothShots(flow);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(composeAfterAStroke(editor), nullptr);
    const QByteArray paintedMask(reinterpret_cast<const char*>(editor->pMaskView()->canvas().getBitmapMask(1)),
                                 640 * 852);

    tap(resultOnTop()->pBtnBack());
    auto* notice = childOf<RetakePopupViewController>(resultOnTop());
    ASSERT_NE(notice, nullptr);
    // The notice has to finish coming in before its button is tapped.
    settle([&] { return isQuiet(); });
    tap(notice->pCheckBtn());
    // The editor is back with its photo reloaded (the canvas loads it again off the main thread).
    ASSERT_TRUE(settle([&] {
        // Being on top is not enough: the canvas must have finished loading and the view must hold
        // a picture again before the mask is compared.
        return navigation()->topViewController() == flow && isQuiet() && !editor->pMaskView()->isLoading() &&
               !editor->pMaskView()->imageView()->image().isNull();
    }));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(editor->pMaskView()->canvas().getBitmapMask(1)), 640 * 852),
              paintedMask);

    tap(editor->pBtnBack());
    ASSERT_NE(editor->backPopup(), nullptr);
    RetakePopupViewController* back = editor->backPopup();
    settle([&] { return isQuiet(); });
    tap(back->pCheckBtn());
    // The editor empties its list of pictures on the way out, so this waits for that as well as
    // for the slide to end.
    ASSERT_TRUE(settle([&] { return isQuiet() && editor->pImageArray().isEmpty(); }));
    const double height = flow->view()->bounds().height();
    EXPECT_EQ(flow->pPhotoSelectContainer()->center().y(), height / 2);
    // The editor left upwards, the way it came in: for a height of 568 its centre is at -284 and
    // the picker's at 284.
    EXPECT_EQ(flow->pMaskViewContainer()->center().y(), -height / 2);
    PhotoSelectViewController* picker = flow->pSelectViewController();
    ASSERT_NE(picker->itemInSlot(1), nullptr);
    EXPECT_EQ(picker->itemInSlot(0)->pImagePath(), "1");
    EXPECT_EQ(picker->itemInSlot(1)->pImagePath(), "2");
    // Going back to the picker stays inside the flow, so the home screen must not have been told
    // of an end.
    EXPECT_TRUE(home->dismissals.empty());
}

}  // namespace
