/*
 * Tests the crop screen, QSPickerViewController, from its layout to the picture it hands over. The
 * fixture shows the screen in a window under a stepped clock; gestures are sent either as
 * simulated touches or by setting a recognizer's value and calling the handler, which gives exact
 * numbers. The photo's turn, zoom and position are read from the transform and centre of
 * _pImageBase, and the translucent surround is expected to follow them. Done renders that geometry
 * at camera resolution and reports to the delegate from another thread, so its tests pump the main
 * queue before looking. Snapping angles and cropping are also tested as static functions, without
 * a screen.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QCoreApplication>
#include <QThread>
#include <QtMath>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "capture/MXWhiteFrame.h"
#include "capture/QSPickerViewController.h"
#include "capture/QSTranslucentView.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "platform/gesture/RotationGestureRecognizer.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSSwitch.h"

namespace {

platform::Image solid(int width, int height, QColor colour) {
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    return platform::Image(pixels);
}

// The angle of the transformed x axis, from -180 to 180. A uniform scale drops out of atan2, so
// zoom does not disturb it: a quarter turn at half size has m12 = 0.5 and m11 = 0, which gives 90.
double degreesOf(const QTransform& transform) { return qRadiansToDegrees(std::atan2(transform.m12(), transform.m11())); }

class RecordingPickerViewDelegate : public QSPickerViewDelegate {
public:
    void qsPickerViewGotImage(const platform::Image& image) override {
        std::lock_guard<std::mutex> lock(mutex);
        images.push_back(image);
        onMainThread = QThread::currentThread() == qApp->thread();
        // Reads the shared flag at the moment of delivery. flagBefore starts as true, so false can
        // only mean that the photo was not yet marked loaded when the delegate was called.
        flagBefore = MXProperty::sharedInstance().loadedPhoto();
        received = true;
    }
    void qsPickerViewCancelClicked() override { ++cancels; }
    std::mutex mutex;
    std::vector<platform::Image> images;
    std::atomic<bool> received{false};
    bool onMainThread = true;
    bool flagBefore = true;
    int cancels = 0;
};

class PickerScreen : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::shared().setStepped(true); }
    void TearDown() override {
        // Some tests install a sink that writes to a vector on their own stack, which is gone by
        // now, so the sink is removed before the window's teardown could trace anything.
        platform::Trace::setSink({});
        window.reset();
    }
    // The crop screen on a device, shown as the window's screen.
    QSPickerViewController& open(const char* profile = "phone5") {
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(profile));
        // The profile must be in force before the tablet answer is reset and the window is built,
        // or they could go by the previous test's device.
        QSDeviceInfo::resetTabletAnswerForTesting();
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        const bool pad = QString::fromLatin1(profile) == "pad";
        screen = new QSPickerViewController(pad ? QStringLiteral("QSPickerViewController_pad")
                                                : QStringLiteral("QSPickerViewController"));
        screen->setDelegate(&delegate);
        window->setRootViewController(screen);
        return *screen;
    }
    QPointF inWindow(platform::View* view, const QPointF& point) const {
        return view->convertPointTo(point, window->view());
    }
    void tap(platform::View* view) {
        platform::TouchSimulator finger(*window);
        finger.tap(inWindow(view, view->bounds().center()));
    }
    platform::PanGestureRecognizer* pan() const { return recognizer<platform::PanGestureRecognizer>(); }
    platform::RotationGestureRecognizer* rotation() const { return recognizer<platform::RotationGestureRecognizer>(); }
    template <typename T>
    T* recognizer() const {
        for (platform::GestureRecognizer* g : screen->_pImageBase()->gestureRecognizers())
            if (auto* typed = dynamic_cast<T*>(g)) return typed;
        return nullptr;
    }
    // Taps the real switch and gives it its change duration plus 0.01 s before the snap flag is
    // checked. The ASSERT leaves this helper only, so the test itself goes on after a failure.
    void turnSnapOn() {
        tap(screen->_pSwSnap());
        platform::Clock::shared().advance(QSSwitch::kChangeDuration + 0.01);
        ASSERT_TRUE(screen->bSnapFeature());
    }
    // Skips the touches: the translation is put on the recognizer and the handler called by hand.
    // Each call counts as a further move from where the photo is, not as a total since the first.
    void dragBy(const QPointF& move) {
        pan()->setTranslation(move, screen->view());
        screen->onPanMove(pan());
    }
    void turnBy(double degrees) {
        rotation()->setRotation(qDegreesToRadians(degrees));
        screen->onPinchRotate(rotation());
    }

    std::unique_ptr<platform::Window> window;
    QSPickerViewController* screen = nullptr;
    RecordingPickerViewDelegate delegate;
};

struct FrameCase {
    const char* profile;
    double containerHeight;
    QRectF crop;
};

class PickerFrame : public PickerScreen, public ::testing::WithParamInterface<FrameCase> {};

// Each crop is 3:4 with equal space above and below it in the container. On phone5 the height 480
// is 40 + 400 + 40, and 400 x 3 / 4 gives the width 300; on pad 896 is 40 + 816 + 40, with a width
// of 612.
TEST_P(PickerFrame, CropFrameIsThreeByFourCentredInTheWorkingArea) {
    QSPickerViewController& picker = open(GetParam().profile);
    picker.view();
    EXPECT_DOUBLE_EQ(picker.containerHeight(), GetParam().containerHeight);
    EXPECT_EQ(picker.rectCrop(), GetParam().crop);
    EXPECT_EQ(picker._pImageOverlay()->frame(), GetParam().crop);
    EXPECT_EQ(picker._pBackView()->frame(), GetParam().crop);
    EXPECT_EQ(picker._pToolbar()->frame().bottom(), picker.view()->bounds().height());
    EXPECT_EQ(picker._pTranslucentView()->rectCrop(), GetParam().crop);
}

INSTANTIATE_TEST_SUITE_P(Devices, PickerFrame,
                         ::testing::Values(FrameCase{"phone", 392, QRectF(28, 20, 264, 352)},
                                           FrameCase{"phone5", 480, QRectF(10, 40, 300, 400)},
                                           FrameCase{"pad", 896, QRectF(78, 40, 612, 816)}),
                         [](const auto& info) { return std::string(info.param.profile); });

TEST_F(PickerScreen, SetUpStartsInFreeModeWithSnapOffAndLayersInOrder) {
    QSPickerViewController& picker = open();
    picker.view();
    EXPECT_EQ(picker.eCurContentMode(), QSPickerViewController::FREE);
    EXPECT_TRUE(picker._pBtnFree()->isSelected());
    EXPECT_FALSE(picker._pBtnFit()->isSelected());
    EXPECT_FALSE(picker._pBtnFill()->isSelected());
    EXPECT_FALSE(picker.bSnapFeature());
    EXPECT_EQ(picker._pSwSnap()->state(), QSSwitch::Off);
    // Subviews are ordered from back to front: the backing view is first and so lowest, the
    // surround is second from the top, and the white frame lies over them all.
    const auto& layers = picker._pViewContainer()->subviews();
    EXPECT_EQ(layers.front(), picker._pBackView());
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ(layers[layers.size() - 2], picker._pTranslucentView());
    EXPECT_NE(dynamic_cast<MXWhiteFrame*>(layers.back()), nullptr);
    EXPECT_TRUE(picker._pTranslucentView()->isUpdating());
}

TEST_F(PickerScreen, AnEmptyPhotoIsRefused) {
    QSPickerViewController& picker = open();
    EXPECT_FALSE(picker.setSourceImage(platform::Image()));
    EXPECT_FALSE(picker.setSourceImage(platform::Image(QImage(0, 10, QImage::Format_RGB32))));
    EXPECT_TRUE(picker.sourceImage().isNull());
}

TEST_F(PickerScreen, ALandscapePhotoIsTurnedUprightAndFitOrFillPlaceIt) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(4000, 3000, Qt::red)));
    EXPECT_DOUBLE_EQ(picker.fRotateOrigin(), 90);
    EXPECT_EQ(picker.eCurContentMode(), QSPickerViewController::FREE) << "filled, then free";
    const QRectF crop = picker.rectCrop();
    auto frame = [&] { return picker._pImageBase()->frame(); };
    EXPECT_GT(frame().height(), frame().width()) << "upright";
    // Fill means the photo's frame contains the crop frame, fit means the reverse. The 0.01 on
    // each side absorbs rounding, which matters because a 4000 x 3000 photo turned upright is
    // exactly 3:4 and the edges coincide.
    EXPECT_TRUE(frame().adjusted(-0.01, -0.01, 0.01, 0.01).contains(crop)) << "filling the frame";

    tap(picker._pBtnFit());
    EXPECT_EQ(picker.eCurContentMode(), QSPickerViewController::FIT);
    EXPECT_TRUE(picker._pBtnFit()->isSelected());
    EXPECT_FALSE(picker._pBtnFree()->isSelected());
    EXPECT_TRUE(crop.adjusted(-0.01, -0.01, 0.01, 0.01).contains(frame())) << "whole inside the frame";
    EXPECT_NEAR(degreesOf(picker._pImageBase()->transform()), 90, 1e-6);
    EXPECT_EQ(picker._pTranslucentView()->imageCenter(), crop.center());
    EXPECT_NEAR(qRadiansToDegrees(picker._pTranslucentView()->imageAngle()), 90, 1e-6);

    tap(picker._pBtnFill());
    EXPECT_EQ(picker.eCurContentMode(), QSPickerViewController::FILL);
    EXPECT_TRUE(frame().adjusted(-0.01, -0.01, 0.01, 0.01).contains(crop));
}

TEST_F(PickerScreen, FitDropsAnEarlierTurnAndZoom) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    // The photo is exactly as big as the 300 x 400 crop frame, so after fit its frame must be back
    // at that size with no turn; a 30 degree turn left in place would make the bounding frame
    // larger.
    turnBy(30);
    EXPECT_NEAR(degreesOf(picker._pImageBase()->transform()), 30, 1e-6);
    tap(picker._pBtnFit());
    EXPECT_NEAR(degreesOf(picker._pImageBase()->transform()), 0, 1e-6);
    EXPECT_NEAR(picker._pImageBase()->frame().width(), 300, 1e-6);
    EXPECT_NEAR(picker._pImageBase()->frame().height(), 400, 1e-6);
}

TEST_F(PickerScreen, TwoFingersZoomAndTurnOnlyInFreeMode) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    platform::TouchSimulator fingers(*window);
    const QPointF centre = inWindow(picker._pViewContainer(), picker._pImageBase()->center());
    const double widthBefore = picker._pImageBase()->frame().width();
    // The fingers go from 80 points apart to 160 apart around the photo's centre, which doubles
    // its width.
    fingers.touchBegin({centre - QPointF(40, 0), centre + QPointF(40, 0)});
    for (int step = 1; step <= 4; ++step)
        fingers.touchMove({centre - QPointF(40 + 10 * step, 0), centre + QPointF(40 + 10 * step, 0)});
    fingers.touchEnd({centre - QPointF(80, 0), centre + QPointF(80, 0)});
    EXPECT_NEAR(picker._pImageBase()->frame().width() / widthBefore, 2.0, 0.05) << "spread to twice the distance";
    EXPECT_NEAR(picker._pTranslucentView()->imageScale(),
                std::hypot(picker._pImageBase()->transform().m11(), picker._pImageBase()->transform().m12()), 1e-9);

    tap(picker._pBtnFill());
    const QTransform placed = picker._pImageBase()->transform();
    // The same spread with a slant added would both zoom and turn the photo in free mode. In fill
    // the transform has to stay exactly as placed.
    fingers.touchBegin({centre - QPointF(40, 0), centre + QPointF(40, 0)});
    for (int step = 1; step <= 4; ++step)
        fingers.touchMove({centre - QPointF(40 + 10 * step, 10 * step), centre + QPointF(40 + 10 * step, 10 * step)});
    fingers.touchEnd({centre - QPointF(80, 40), centre + QPointF(80, 40)});
    EXPECT_EQ(picker._pImageBase()->transform(), placed);
}

// With a mouse: Ctrl+wheel zooms, Shift+wheel turns (15 degrees a step) and a right-button drag
// moves the photo, as two fingers would.
TEST_F(PickerScreen, TheMouseZoomsWithCtrlWheelTurnsWithShiftWheelAndMovesWithARightDrag) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    platform::TouchSimulator mouse(*window);
    platform::View* photo = picker._pImageBase();
    const QPointF centre = inWindow(picker._pViewContainer(), photo->center());
    auto scaleOf = [&] { return std::hypot(photo->transform().m11(), photo->transform().m12()); };
    auto turnOf = [&] { return std::atan2(photo->transform().m12(), photo->transform().m11()); };
    const double scaleBefore = scaleOf();
    mouse.wheel(centre, 2, Qt::ControlModifier);
    platform::Clock::shared().advance(0.3);
    EXPECT_NEAR(scaleOf() / scaleBefore, 1.21, 1e-6);
    EXPECT_NEAR(turnOf(), 0, 1e-9);
    mouse.wheel(centre, 2, Qt::ShiftModifier);
    platform::Clock::shared().advance(0.3);
    EXPECT_NEAR(turnOf(), M_PI / 6, 1e-6);
    EXPECT_NEAR(scaleOf() / scaleBefore, 1.21, 1e-6);
    const QPointF before = photo->center();
    mouse.drag({centre, centre + QPointF(30, 20)}, 100, Qt::RightButton);
    const QPointF moved = photo->center() - before;
    EXPECT_NEAR(moved.x(), 30, 1);
    EXPECT_NEAR(moved.y(), 20, 1);
}

TEST_F(PickerScreen, OnScreenThePhotoShowsInTheFrameAndBlurredAroundIt) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(500, 500, Qt::red)));
    tap(picker._pBtnFit());  // 300 x 300 in the 300 x 400 frame at (10, 40)
    // The surround is redrawn at its refresh interval, so the clock must pass one interval or the
    // blur could still show the photo as it was before fit.
    platform::Clock::shared().advance(QSTranslucentView::kRefreshInterval);
    const QImage screenShot = window->renderImage(2.0);
    auto at = [&](double x, double y) {
        return screenShot.pixel((inWindow(picker._pViewContainer(), {x, y}) * 2).toPoint());
    };
    // At 300 x 300 the photo covers y 90 to 390 in the container. Hence y = 240 is photo, y = 60
    // is inside the frame but above the photo, and y = 10 is outside the frame, well away from the
    // photo.
    EXPECT_EQ(at(160, 240), qRgb(255, 0, 0)) << "the photo, sharp";
    EXPECT_EQ(at(160, 60), qRgb(0, 0, 0)) << "black inside the frame where the photo does not reach";
    EXPECT_EQ(at(10, 240), qRgb(255, 255, 255)) << "the frame's white border";
    EXPECT_EQ(at(160, 10), qRgb(255, 255, 255)) << "white surround away from the photo";
    const QRgb beside = at(4, 240);
    // White has green at 255, so a green below 200 with red still high shows that the photo's red
    // has spread into the surround.
    EXPECT_GT(qRed(beside), 230) << "blurred photo just outside the frame";
    EXPECT_LT(qGreen(beside), 200);
}

TEST(PickerSnapAngle, WindowsAroundEachMultipleOfFortyFive) {
    struct Case {
        double target;
        std::optional<double> snapped;
    };
    // The window goes by the size of the angle: 45 catches from 41 included up to 49 excluded, and
    // zero catches what is smaller than 4, so 3.99 gives 0 while -4.0 gives nothing. An empty
    // optional means no snap and is not the same as a snap to 0.
    const Case cases[] = {{42.6, 45},   {2.9, 0},      {-41.5, -45}, {40.9, std::nullopt}, {48.9, 45},
                          {3.99, 0},    {-4.0, std::nullopt},         {41.0, 45},          {49.0, std::nullopt},
                          {-48.5, -45}, {-3.5, 0},     {88, 90},     {136.2, 135},         {20, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(QSPickerViewController::snappedAngle(c.target), c.snapped) << c.target;
}

// While a snap holds, the photo stays at 45 and the turns made are summed in fSnapRotateBuffer;
// the target is the photo's angle plus that sum. From 0 the first turn gives 42.6, which snaps to
// 45 and keeps 42.6 in the buffer. The next makes 42.6 - 46 = -3.4, then 3.9, then 4.1, so the
// target passes 49 at the last step and the photo jumps to 49.1.
TEST_F(PickerScreen, SnappedTurnHoldsUntilTheHeldBackTurnLeavesTheWindow) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    turnSnapOn();
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    auto angle = [&] { return degreesOf(picker._pImageBase()->transform()); };

    turnBy(42.6);
    EXPECT_NEAR(angle(), 45, 1e-4);
    EXPECT_NEAR(qRadiansToDegrees(picker.fSnapRotateBuffer()), 42.6, 1e-6);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.find("SANPPED[45.000000]") != std::string::npos;
              }), lines.end());
    turnBy(-46);  // 45 - 3.4: target 41.6, still held
    EXPECT_NEAR(angle(), 45, 1e-4);
    turnBy(7.3);  // target 48.9, still held
    EXPECT_NEAR(angle(), 45, 1e-4);
    turnBy(0.2);  // target 49.1: released to the target at once
    EXPECT_NEAR(angle(), 49.1, 1e-3);
    // Letting go empties the buffer, and the recognizer is back at zero, so the next turn starts
    // from the angle shown.
    EXPECT_DOUBLE_EQ(picker.fSnapRotateBuffer(), 0);
    EXPECT_DOUBLE_EQ(rotation()->rotation(), 0);
}

TEST_F(PickerScreen, RealTwoFingerTurnWithSnapLandsOnFortyFive) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    turnSnapOn();
    platform::TouchSimulator fingers(*window);
    const QPointF centre = inWindow(picker._pViewContainer(), picker._pImageBase()->center());
    // Two points opposite each other, 60 from the centre: the distance and the midpoint stay the
    // same, so the touches turn the photo without zooming or moving it.
    auto at = [&](double degrees) {
        const QPointF arm(60 * std::cos(qDegreesToRadians(degrees)), 60 * std::sin(qDegreesToRadians(degrees)));
        return std::vector<QPointF>{centre - arm, centre + arm};
    };
    fingers.touchBegin(at(0));
    // Fine steps, as fingers report them: the turn made since the snap stays inside its window.
    for (double degrees = 1; degrees <= 43; ++degrees) fingers.touchMove(at(degrees));
    fingers.touchEnd(at(43.0));
    EXPECT_NEAR(degreesOf(picker._pImageBase()->transform()), 45, 1e-3);
}

// Held moves add up in ptSnapTranslateBuffer while the recognizer is set back to zero. The first
// 14 points stay under the limit of 15, so the left edge keeps to the frame; one more point makes
// 15, which lets go and moves the photo by the whole 15 at once.
TEST_F(PickerScreen, EdgeSnapCatchesWithinFifteenPoints) {
    QSPickerViewController& picker = open();
    // As wide as the frame once filled: left edge on the frame's, 300 x 600.
    ASSERT_TRUE(picker.setSourceImage(solid(300, 600, Qt::red)));
    const QRectF crop = picker.rectCrop();
    ASSERT_NEAR(picker._pImageBase()->frame().left(), crop.left(), 1e-6);
    turnSnapOn();
    const double startX = picker._pImageBase()->center().x();

    dragBy(QPointF(14, 0));
    EXPECT_NEAR(picker._pImageBase()->frame().left(), crop.left(), 1e-6) << "14 points: held on the edge";
    EXPECT_NEAR(picker.ptSnapTranslateBuffer().x(), 14, 1e-9);
    EXPECT_DOUBLE_EQ(pan()->translationInView(picker.view()).x(), 0);

    dragBy(QPointF(1, 0));  // 15 points with the held-back move: free
    EXPECT_NEAR(picker._pImageBase()->center().x(), startX + 15, 1e-6);
    EXPECT_DOUBLE_EQ(picker.ptSnapTranslateBuffer().x(), 0);

    tap(picker._pSwSnap());
    platform::Clock::shared().advance(QSSwitch::kChangeDuration + 0.01);
    EXPECT_FALSE(picker.bSnapFeature());
    dragBy(QPointF(-14, 0));
    EXPECT_NEAR(picker._pImageBase()->center().x(), startX + 1, 1e-6) << "no snap when off";
    EXPECT_EQ(picker._pTranslucentView()->imageCenter(), picker._pImageBase()->center());
}

// Filled, the photo is 300 x 600 over a 300 x 400 frame. Across, it has no width to spare and a
// move would uncover the frame, so x is held; down, 100 points hang over at each end and the move
// of 20 goes through.
TEST_F(PickerScreen, InFillAnAxisThePhotoSpansCannotBeDragged) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 600, Qt::red)));
    tap(picker._pBtnFill());
    const QPointF before = picker._pImageBase()->center();
    dragBy(QPointF(30, 20));
    EXPECT_NEAR(picker._pImageBase()->center().x(), before.x(), 1e-9);
    EXPECT_NEAR(picker._pImageBase()->center().y(), before.y() + 20, 1e-9);
}

TEST_F(PickerScreen, OtherSwitchesDoNotTouchTheSnap) {
    QSPickerViewController& picker = open();
    picker.view();
    QSSwitch other;
    // The handler tells switches apart by the sender, so true from a foreign switch must not turn
    // snap on.
    picker.qsSwitch(&other, true);
    EXPECT_FALSE(picker.bSnapFeature());
    picker.qsSwitch(picker._pSwSnap(), true);
    EXPECT_TRUE(picker.bSnapFeature());
}

TEST_F(PickerScreen, DoneRendersTheFrameAtCameraResolutionOffTheMainThread) {
    QSPickerViewController& picker = open();
    MXProperty::sharedInstance().setLoadedPhoto(false);
    ASSERT_TRUE(picker.setSourceImage(solid(500, 500, Qt::red)));
    tap(picker._pBtnFit());  // a square in a 3:4 frame: black bands above and below
    tap(picker._pBtnDone());
    EXPECT_FALSE(picker._pTranslucentView()->isUpdating());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return delegate.received.load(); }));
    ASSERT_TRUE(testing_support::pumpUntil([] { return !QSIndicator_FullSize::sharedInstance().isAnimating(); }));
    std::lock_guard<std::mutex> lock(delegate.mutex);
    ASSERT_EQ(delegate.images.size(), 1u);
    const QImage shot = delegate.images[0].pixels();
    const QSizeF camera = QSDeviceInfo::sharedInstance().getCameraResolution();
    EXPECT_EQ(shot.size(), camera.toSize());
    EXPECT_FALSE(delegate.onMainThread);
    EXPECT_FALSE(delegate.flagBefore);
    EXPECT_TRUE(testing_support::pumpUntil([] { return MXProperty::sharedInstance().loadedPhoto(); }));
    // Fit gives a 300 x 300 square in a 300 x 400 frame, leaving a band of 50 above and below, one
    // eighth of the height. Rows h / 20 and h - h / 20 lie inside those bands.
    const int w = shot.width(), h = shot.height();
    EXPECT_EQ(shot.pixel(w / 2, h / 20), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(w / 2, h / 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(w / 2, h - h / 20), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(2, h / 2), qRgb(255, 0, 0)) << "as wide as the frame";
}

TEST_F(PickerScreen, WithNobodyToTakeTheShotThePhotoIsNotMarkedLoaded) {
    QSPickerViewController& picker = open();
    MXProperty::sharedInstance().setLoadedPhoto(false);
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    picker.setDelegate(nullptr);
    tap(picker._pBtnDone());
    EXPECT_TRUE(QSIndicator_FullSize::sharedInstance().isAnimating());
    ASSERT_TRUE(testing_support::pumpUntil([] { return !QSIndicator_FullSize::sharedInstance().isAnimating(); }));
    EXPECT_FALSE(MXProperty::sharedInstance().loadedPhoto());
}

TEST_F(PickerScreen, DoneWithoutAPhotoOnlyTraces) {
    QSPickerViewController& picker = open();
    picker.view();
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    tap(picker._pBtnDone());
    // Anything queued is let run first, so that the checks for what did not happen mean something.
    testing_support::drainMainQueue();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Failed Line:"), std::string::npos);
    EXPECT_FALSE(delegate.received);
    EXPECT_EQ(QSIndicator_FullSize::sharedInstance().superview(), nullptr) << "no busy overlay";
    EXPECT_TRUE(picker._pTranslucentView()->isUpdating());
}

TEST_F(PickerScreen, BackStopsTheSurroundAndTellsTheOwner) {
    QSPickerViewController& picker = open();
    ASSERT_TRUE(picker.setSourceImage(solid(300, 400, Qt::red)));
    tap(picker._pBtnBack());
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_FALSE(picker._pTranslucentView()->isUpdating());
    EXPECT_FALSE(delegate.received);
}

TEST(PickerCropRender, PlacesTurnsAndClipsThePhoto) {
    // Left half red, right half blue, 200 x 100 pixels.
    QImage halves(200, 100, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::red);
    // The temporary painter is destroyed at the end of the statement, so painting is finished
    // before the pixels are wrapped as an Image.
    QPainter(&halves).fillRect(100, 0, 100, 100, Qt::blue);
    const platform::Image source(halves);
    const QRectF frame(0, 0, 30, 40);
    // scaledFrame is the photo's unturned box scaled about its centre: bounds 60 x 30 at scale 0.5
    // centred on (15, 20) give 30 x 15 at (0, 12.5). Rotation is left out of it and lives in the
    // transform alone.
    auto geometryFor = [](const QTransform& transform, const QPointF& centre, const QSizeF& bounds) {
        QSPickerViewController::PhotoGeometry g;
        g.transform = transform;
        g.center = centre;
        const double s = std::hypot(transform.m11(), transform.m12());
        g.scaledFrame = QRectF(centre - QPointF(bounds.width() * s / 2, bounds.height() * s / 2), bounds * s);
        return g;
    };
    // Unturned, 30 x 15 across the middle of the frame.
    QImage out = QSPickerViewController::cropToFrame(frame, QSizeF(300, 400), source,
                                                     geometryFor(QTransform::fromScale(0.5, 0.5), {15, 20}, {60, 30}))
                     .pixels();
    // Ten output pixels make one frame point. The photo covers rows 125 to 275, so row 200 shows
    // its two halves and row 20 is black.
    ASSERT_EQ(out.size(), QSize(300, 400));
    EXPECT_EQ(out.pixel(60, 200), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(240, 200), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(150, 20), qRgb(0, 0, 0));
    // A quarter turn clockwise: red on top, blue below.
    QTransform turned;
    turned.rotate(90);
    turned.scale(0.5, 0.5);
    out = QSPickerViewController::cropToFrame(frame, QSizeF(300, 400), source, geometryFor(turned, {15, 20}, {60, 30}))
              .pixels();
    // Turned, the photo is 15 wide and 30 high, pixels 75 to 225 across and 50 to 350 down, so x =
    // 20 falls beside it.
    EXPECT_EQ(out.pixel(150, 80), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(150, 320), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(20, 200), qRgb(0, 0, 0));
}

TEST(PickerCropRender, ZeroFrameGivesTheSourceAndAnEmptySizeNothing) {
    const platform::Image source = solid(10, 10, Qt::green);
    const QSPickerViewController::PhotoGeometry geometry;
    // A crop frame of no size hands the source pixels back unchanged, while an output size of zero
    // gives a null image.
    EXPECT_EQ(QSPickerViewController::cropToFrame(QRectF(), QSizeF(30, 40), source, geometry).pixels(), source.pixels());
    EXPECT_TRUE(QSPickerViewController::cropToFrame(QRectF(0, 0, 3, 4), QSizeF(0, 0), source, geometry).isNull());
}

}  // namespace
