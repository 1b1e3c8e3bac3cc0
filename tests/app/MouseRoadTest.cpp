#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "capture/CameraView.h"
#include "capture/GalleryItemController.h"
#include "capture/GalleryViewController.h"
#include "capture/MXShotButton.h"
#include "capture/MakeViewController.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/QSStartButton.h"
#include "capture/ViewController.h"
#include "editor/CropViewController.h"
#include "editor/MaskViewController.h"
#include "editor/QSCropView.h"
#include "editor/QSMaskView.h"
#include "editor/ResultViewController.h"
#include "engine/MXCore.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/SampleCaptureSession.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "tests/app/AppServiceFakes.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"

namespace {

constexpr int kGuideProperty = 2;

// The application as it starts, with its real home screen over the sample camera, driven only
// by mouse events sent to its window's widget: every layer from the widget to the recognisers
// is in the path, as for a user with a mouse.
class MouseRoad : public ::testing::Test,
                  protected testing_support::AppServiceFakes,
                  public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(GetParam()));
        QSDeviceInfo::resetTabletAnswerForTesting();
        platform::AppPaths::setPhotoLibrary(pictures.path() + "/Pictures");
        platform::CameraSource::setFactoryForTesting(
            [] { return std::make_unique<platform::SampleCaptureSession>(QSize(480, 640), 3); });
        // Not the first start: no what's-new overlay; no guide bubbles over the editor.
        QSFileManager::sharedManager().setPropertyFloat(2.3f, "PROPERTY_KEY_VERSION");
        MXProperty::sharedInstance().setProperty(kGuideProperty, false);
        MXProperty::sharedInstance().setRatingPopupFrequency(-1);
        makeServices();
        delegate = std::make_unique<AppDelegate>(services());
        delegate->didFinishLaunchingWithOptions({});
        passTime(1);
    }

    void TearDown() override {
        testing_support::pumpUntil([] { return MXThreadQueue::sharedInstance().isEmptyQueue(); });
        MXThreadQueue::sharedInstance().waitForWorkersForTesting();
        delegate.reset();
        testing_support::drainMainQueue();
        MXCore::sharedInstance().reset();
        platform::CameraSource::setFactoryForTesting({});
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        QSDeviceInfo::resetTabletAnswerForTesting();
    }

    static bool settle(const std::function<bool()>& condition) {
        return testing_support::pumpUntil(
            [&] {
                platform::Clock::shared().advance(0.05);
                return condition();
            },
            20000);
    }
    // The clock moved on by so much, the main queue run at each step.
    static void passTime(double seconds) {
        for (double passed = 0; passed < seconds; passed += 0.05) {
            platform::Clock::shared().advance(0.05);
            testing_support::drainMainQueue();
        }
    }
    // No busy overlay and no screen change under way (the home screen's own animations may
    // run on beneath the make flow).
    bool isQuiet() {
        return !QSIndicator_FullSize::sharedInstance().isAnimating() &&
               !platform::TransitionRunner::shared().isRunning(navigation()->view());
    }

    platform::Window& window() { return *delegate->window(); }
    platform::TouchSimulator mouse() { return platform::TouchSimulator(window()); }
    platform::SidePanelController* container() { return delegate->revealSideViewController(); }
    platform::NavigationController* navigation() {
        return static_cast<platform::NavigationController*>(container()->centerController());
    }
    ViewController* home() { return dynamic_cast<ViewController*>(navigation()->viewControllers().front()); }
    QPointF onScreen(const platform::View* v, const QPointF& fraction) {
        const QRectF b = v->bounds();
        return v->convertPointTo(QPointF(b.left() + b.width() * fraction.x(), b.top() + b.height() * fraction.y()),
                                 nullptr);
    }
    void tap(const platform::View* v) {
        ASSERT_NE(v, nullptr);
        mouse().tap(onScreen(v, {0.5, 0.5}));
    }

    // The settings panel opened by its button and closed by a tap on the home screen beside it:
    // what once left the container's drags on for every screen after.
    void openAndCloseAHomePanel() {
        tap(home()->_pBtnRight);
        passTime(1);
        ASSERT_TRUE(container()->isPanelShown());
        const QRectF inView = navigation()->view()->frame().intersected(window().bounds());
        mouse().tap(inView.center());
        passTime(1);
        ASSERT_FALSE(container()->isPanelShown());
    }

    void shootTwoAndOpenTheEditor() {
        tap(home()->_pBtnStart);
        passTime(1.5);
        ASSERT_TRUE(settle([&] { return home()->curState() == 1 && home()->cameraView()->isCameraLoaded(); }));
        CameraView* camera = home()->cameraView();
        for (int shot = 1; shot <= 2; ++shot) {
            tap(home()->_pBtnShot);
            ASSERT_TRUE(settle([&] { return camera->takenCount() == shot && MXThreadQueue::sharedInstance().isEmptyQueue(); }));
            passTime(0.5);  // the shutter's own animation
        }
        ASSERT_TRUE(settle([&] { return home()->_pBtnRight->isEnabled(); }));
        tap(home()->_pBtnRight);
        ASSERT_TRUE(settle([&] {
            auto* flow = dynamic_cast<MakeViewController*>(navigation()->topViewController());
            return flow && flow->pSelectViewController() && flow->pSelectViewController()->isLoaded() && isQuiet();
        }));
        auto* flow = dynamic_cast<MakeViewController*>(navigation()->topViewController());
        PhotoSelectViewController* picker = flow->pSelectViewController();
        ASSERT_NE(picker->gallery()->getGalleryItemByIdx(1), nullptr);
        tap(picker->gallery()->getGalleryItemByIdx(0)->view());
        tap(picker->gallery()->getGalleryItemByIdx(1)->view());
        ASSERT_TRUE(settle([&] { return picker->pNextBtn()->isEnabled(); }));
        tap(picker->pNextBtn());
        editor = dynamic_cast<MaskViewController*>(flow->pMaskViewController());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(settle([&] { return isQuiet() && !editor->pMaskView()->isLoading(); }));
        passTime(2);  // the editor's opening sweep over the picture
    }

    // The edited layer's mask under a point of the window.
    int maskAt(const QPointF& windowPoint) {
        QSMaskView* canvas = editor->pMaskView();
        platform::View* picture = canvas->totalView();
        const QPointF p = picture->convertPointFrom(windowPoint, nullptr);
        const QSizeF size = canvas->getBitmapSize();
        const int x = int(p.x() * size.width() / picture->bounds().width());
        const int y = int(p.y() * size.height() / picture->bounds().height());
        if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) return -1;
        return canvas->getBitmapMask(canvas->canvas().currentIdx())[y * int(size.width()) + x];
    }
    int paintedCount() {
        QSMaskView* canvas = editor->pMaskView();
        const QSizeF size = canvas->getBitmapSize();
        const uint8_t* mask = canvas->getBitmapMask(canvas->canvas().currentIdx());
        return int(std::count_if(mask, mask + int(size.width() * size.height()), [](uint8_t v) { return v > 0; }));
    }

    testing_support::TempDir pictures;
    std::unique_ptr<AppDelegate> delegate;
    MaskViewController* editor = nullptr;
};

// A home panel shown and closed first, then a closed loop drawn in one drag of a hundred moves:
// the stroke follows every mouse position and the loop is filled. Two fingers (a right-button
// drag, or a second finger landing during a stroke) paint nothing; Ctrl+wheel zooms about the
// pointer and the right-button drag pans the zoomed picture.
TEST_P(MouseRoad, AfterAHomePanelALoopDrawnInOneDragIsPaintedWholeAndFilled) {
    openAndCloseAHomePanel();
    shootTwoAndOpenTheEditor();
    ASSERT_NE(editor, nullptr);
    QSMaskView* canvas = editor->pMaskView();
    ASSERT_GE(canvas->canvas().currentIdx(), 1);
    const std::vector<QPointF> loop = {onScreen(canvas, {0.25, 0.25}), onScreen(canvas, {0.75, 0.3}),
                                       onScreen(canvas, {0.7, 0.7}), onScreen(canvas, {0.3, 0.75}),
                                       onScreen(canvas, {0.25, 0.25})};
    mouse().drag(loop, 100);
    ASSERT_TRUE(settle([&] { return isQuiet() && MXThreadQueue::sharedInstance().isEmptyQueue(); }));
    passTime(0.5);
    for (const QPointF& point : platform::TouchSimulator::stepsAlong(loop, 100)) {
        EXPECT_GT(maskAt(point), 0) << point.x() << "," << point.y();
    }
    EXPECT_GT(maskAt(onScreen(canvas, {0.5, 0.5})), 0) << "the loop is filled";
    EXPECT_EQ(maskAt(onScreen(canvas, {0.1, 0.1})), 0);
    EXPECT_EQ(maskAt(onScreen(canvas, {0.9, 0.9})), 0);

    const int painted = paintedCount();
    mouse().drag({onScreen(canvas, {0.1, 0.9}), onScreen(canvas, {0.9, 0.85})}, 100, Qt::RightButton);
    EXPECT_EQ(paintedCount(), painted) << "a two-finger pan paints nothing";

    // A stroke that a second finger joins stops where the finger lands.
    platform::TouchSimulator hand = mouse();
    hand.press(onScreen(canvas, {0.1, 0.85}));
    for (double x = 0.12; x <= 0.3; x += 0.02) hand.moveTo(onScreen(canvas, {x, 0.85}));
    hand.touchBegin({onScreen(canvas, {0.5, 0.6})});
    for (double x = 0.5; x <= 0.9; x += 0.02) hand.moveTo(onScreen(canvas, {x, 0.85}));
    hand.release(onScreen(canvas, {0.9, 0.85}));
    hand.touchEnd({onScreen(canvas, {0.5, 0.6})});
    settle([&] { return isQuiet() && MXThreadQueue::sharedInstance().isEmptyQueue(); });
    EXPECT_GT(maskAt(onScreen(canvas, {0.2, 0.85})), 0);
    EXPECT_EQ(maskAt(onScreen(canvas, {0.8, 0.85})), 0);
    const int paintedBeforeZoom = paintedCount();

    // Ctrl+wheel zooms about the pointer: what was under it stays under it.
    const QPointF pointer = onScreen(canvas, {0.3, 0.4});
    const QPointF underPointer = canvas->totalView()->convertPointFrom(pointer, nullptr);
    for (int step = 0; step < 4; ++step) mouse().wheel(pointer, 1, Qt::ControlModifier);
    passTime(0.5);
    EXPECT_GT(canvas->zoomScale(), 1.3);
    const QPointF stillUnder = canvas->totalView()->convertPointFrom(pointer, nullptr);
    EXPECT_NEAR(stillUnder.x(), underPointer.x(), 1);
    EXPECT_NEAR(stillUnder.y(), underPointer.y(), 1);
    const QPointF offset = canvas->contentOffset();
    mouse().drag({onScreen(canvas, {0.6, 0.6}), onScreen(canvas, {0.4, 0.5})}, 100, Qt::RightButton);
    const QPointF panned = canvas->contentOffset() - offset;
    EXPECT_NEAR(panned.x(), 0.2 * canvas->bounds().width(), 2);
    EXPECT_NEAR(panned.y(), 0.1 * canvas->bounds().height(), 2);
    EXPECT_EQ(paintedCount(), paintedBeforeZoom) << "no stroke while zooming or panning";
}

// On the result screen's crop tool: the bottom-right corner dragged to the middle, the frame
// dragged across the picture to the far corner, and the top-left corner to the far edge: the
// frame follows each drag all the way.
TEST_P(MouseRoad, TheCropFrameFollowsItsDragsAllTheWay) {
    openAndCloseAHomePanel();
    shootTwoAndOpenTheEditor();
    ASSERT_NE(editor, nullptr);
    QSMaskView* canvas = editor->pMaskView();
    mouse().drag({onScreen(canvas, {0.3, 0.3}), onScreen(canvas, {0.7, 0.3}), onScreen(canvas, {0.5, 0.7}),
                  onScreen(canvas, {0.3, 0.3})});
    settle([&] { return isQuiet() && MXThreadQueue::sharedInstance().isEmptyQueue(); });
    passTime(0.5);
    tap(editor->pBtnNext());
    ResultViewController* result = nullptr;
    ASSERT_TRUE(settle([&] {
        result = dynamic_cast<ResultViewController*>(navigation()->topViewController());
        return result && isQuiet();
    }));
    tap(result->pBtnCrops());
    passTime(1.5);
    auto* tool = dynamic_cast<CropViewController*>(result->pCurSubToolbar());
    ASSERT_TRUE(tool && tool->pCropView());
    QSCropView* frameEditor = tool->pCropView();
    platform::View* picture = frameEditor->pContainer();
    const QSizeF whole = picture->bounds().size();
    auto at = [&](const QPointF& p) { return picture->convertPointTo(p, nullptr); };
    ASSERT_EQ(frameEditor->cropFrame(), QRectF(QPointF(), whole));

    const QPointF middle(whole.width() / 2, whole.height() / 2);
    mouse().drag({at(QPointF(whole.width(), whole.height())), at(middle)});
    const double tolerance = 1.5;  // mouse events land on whole widget pixels
    QRectF frame = frameEditor->cropFrame();
    EXPECT_NEAR(frame.width(), whole.width() / 2, tolerance);
    EXPECT_NEAR(frame.height(), whole.height() / 2, tolerance);

    mouse().drag({at(frame.center()), at(frame.center() + QPointF(whole.width(), whole.height()))});
    frame = frameEditor->cropFrame();
    EXPECT_NEAR(frame.right(), whole.width(), tolerance);
    EXPECT_NEAR(frame.bottom(), whole.height(), tolerance);
    EXPECT_NEAR(frame.width(), whole.width() / 2, tolerance);

    mouse().drag({at(frame.topLeft()), at(QPointF(0, 0))});
    frame = frameEditor->cropFrame();
    EXPECT_NEAR(frame.left(), 0, tolerance);
    EXPECT_NEAR(frame.top(), 0, tolerance);
    EXPECT_NEAR(frame.right(), whole.width(), tolerance);
    EXPECT_NEAR(frame.bottom(), whole.height(), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Devices, MouseRoad, testing::Values("phone5", "pad"));

}  // namespace
