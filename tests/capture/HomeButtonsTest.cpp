/*
 * Drives the shutter, the start button and the draft button through state changes, presses and
 * cancelled presses, and checks their inner views, their scale and the calls they send out. A
 * button is placed in the fixture's window, changed or touched, and then run() moves the clock.
 * The checks read transform() for the value a change ends at and presentationTransform() for what
 * is on screen at that moment. The layout tests and the draft button's opening are repeated for a
 * phone and a pad profile.
 */
#include <gtest/gtest.h>

#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/ui/support/TestImages.h"
#include "tests/ui/support/TraceLines.h"
#include "ui/QSButton.h"
#include "ui/QSButtonDelegate.h"
#include "ui/QSLabel.h"

using platform::BundleImages;
using testing_support::scaleOf;

namespace {

class HomeButtons : public testing_support::ScreenFixture {
protected:
    // Called before a button is made, so that the button is built with the tablet answer of the
    // new profile.
    void useDevice(const QString& profile) {
        useProfile(profile);
        QSDeviceInfo::resetTabletAnswerForTesting();
    }
    template <typename T>
    T* place(T* view) {
        // Hands back the view with its own type, so a test can make and place a button in one
        // statement. The tests do not delete what they place.
        window->view()->addSubview(view);
        return view;
    }
    // Steps the clock in frames so that chained animations start where they should.
    void run(double seconds) {
        // Adding up 0.01 gathers rounding errors, and the 1e-9 keeps a sum just short of the end
        // from causing one frame too many. run(0.02) makes two steps, at t = 0 and t = 0.01.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) advance(0.01);
    }
};

// Compares content, not identity: a separate image with the same pixels passes.
bool sameImage(const platform::Image& shown, const char* name) {
    return shown.pixels() == BundleImages::named(name).pixels();
}

// ---- shutter ----

struct ShutterLayers {
    const char* profile;
    size_t discs;  // image views under the face, ring included
};

class ShutterLayout : public HomeButtons, public testing::WithParamInterface<ShutterLayers> {};

TEST_P(ShutterLayout, RingBehindDiscsThenFaceAndHiddenStop) {
    useDevice(GetParam().profile);
    auto* shutter = place(new MXShotButton(QRectF(120, 400, 80, 80)));
    const auto& views = shutter->subviews();
    // The two extra views are the face and the stop label. This check must come first, because the
    // indices below are counted back from the end and would wrap around on a shorter list. A phone
    // needs at least 4 views, a pad 5.
    ASSERT_GE(views.size(), GetParam().discs + 2);
    // The ring reaches one point past the 80 point button on every side: -1 to 81 is 82.
    EXPECT_EQ(views.front()->frame(), QRectF(-1, -1, 82, 82));
    EXPECT_TRUE(sameImage(dynamic_cast<platform::ImageView*>(views.front())->image(), "btn_circle_black_m.png"));
    const size_t face = views.size() - 2;
    EXPECT_EQ(views[face], shutter->centerButton());
    EXPECT_EQ(views.back(), shutter->stopLabel());
    auto* topDisc = dynamic_cast<platform::ImageView*>(views[face - 1]);
    ASSERT_NE(topDisc, nullptr);
    EXPECT_TRUE(sameImage(topDisc->image(), "btn_circle_yellow_m.png"));
    // The face is a button itself, so it must not take the touches meant for the shutter around
    // it.
    EXPECT_FALSE(shutter->centerButton()->isUserInteractionEnabled());
    EXPECT_FALSE(shutter->centerButton()->bounce());
    EXPECT_TRUE(shutter->stopLabel()->isHidden());
    EXPECT_EQ(shutter->stopLabel()->text(), "STOP");
    EXPECT_DOUBLE_EQ(shutter->stopLabel()->font().pointSize(), 28);
    EXPECT_TRUE(sameImage(shutter->centerButton()->pImgCenterView()->image(), "icon_shoot_small.png"));
    const QSizeF icon = BundleImages::named("icon_shoot_small.png").size() * 0.33;
    EXPECT_NEAR(shutter->centerButton()->pImgCenterView()->bounds().width(), icon.width(), 1e-9);
    // With three discs the top one is inset by 2 on each side, 80 - 2 * 2 = 76. With two it fills
    // the button.
    EXPECT_EQ(topDisc->frame(), GetParam().discs == 3 ? QRectF(2, 2, 76, 76) : QRectF(0, 0, 80, 80));
}

INSTANTIATE_TEST_SUITE_P(Devices, ShutterLayout,
                         testing::Values(ShutterLayers{"phone5", 2}, ShutterLayers{"pad", 3}));

TEST_F(HomeButtons, ShutterSwapsToStopAtItsSmallestPointAndBack) {
    auto* shutter = place(new MXShotButton(QRectF(120, 400, 80, 80)));
    shutter->setShotButton(3);
    // The swap comes when the shrink ends, between 0.14 and 0.16 seconds, so the checks on either
    // side of it pin down the moment. State 3 brings up the stop label and state 4 the icon again.
    run(0.14);
    EXPECT_TRUE(shutter->stopLabel()->isHidden()) << "not before the shrink ends";
    EXPECT_LT(scaleOf(shutter->presentationTransform()), 0.2);
    run(0.02);
    EXPECT_FALSE(shutter->stopLabel()->isHidden());
    EXPECT_TRUE(shutter->centerButton()->pImgCenterView()->isHidden());
    run(0.2);
    EXPECT_DOUBLE_EQ(scaleOf(shutter->transform()), 1.0);

    shutter->setShotButton(4);
    run(0.35);
    EXPECT_TRUE(shutter->stopLabel()->isHidden());
    EXPECT_FALSE(shutter->centerButton()->pImgCenterView()->isHidden());
    EXPECT_DOUBLE_EQ(scaleOf(shutter->transform()), 1.0);
}

TEST_F(HomeButtons, ShutterTimerFaceWhileDisabledStaysDisabledAndShootFaceEnablesAgain) {
    auto* shutter = place(new MXShotButton(QRectF(120, 400, 80, 80)));
    shutter->setShotButton(5);
    EXPECT_FALSE(shutter->isEnabled());
    EXPECT_DOUBLE_EQ(shutter->alpha(), 0.3);

    // State 2 changes only the picture: a shutter disabled by state 5 stays disabled and dimmed.
    // State 1 is what lifts both.
    shutter->setShotButton(2);
    run(0.3);
    EXPECT_TRUE(sameImage(shutter->centerButton()->pImgCenterView()->image(), "btn_timer_violet.png"));
    EXPECT_FALSE(shutter->isEnabled());
    EXPECT_DOUBLE_EQ(shutter->alpha(), 0.3);

    shutter->setShotButton(1);
    run(0.3);
    EXPECT_TRUE(sameImage(shutter->centerButton()->pImgCenterView()->image(), "icon_shoot_small.png"));
    EXPECT_TRUE(shutter->isEnabled());
    EXPECT_DOUBLE_EQ(shutter->alpha(), 1.0);

    // State 0 puts the face back at once, its turn undone.
    shutter->setShotButton(2);
    // Well inside the change, which the checks above give 0.3 seconds, so the face is caught part
    // way through its turn.
    run(0.05);
    shutter->setShotButton(0);
    EXPECT_EQ(shutter->centerButton()->pImgCenterView()->layerTransform(), platform::LayerTransform());
    EXPECT_TRUE(sameImage(shutter->centerButton()->pImgCenterView()->image(), "icon_shoot_small.png"));
}

TEST_F(HomeButtons, ShutterRejectsAnUnknownState) {
    auto* shutter = place(new MXShotButton(QRectF(120, 400, 80, 80)));
    // Has to exist before the call, as it collects the lines traced from here on.
    testing_support::TraceLines trace;
    shutter->setShotButton(6);
    EXPECT_TRUE(trace.contains("Failed Line:"));
    EXPECT_TRUE(shutter->isEnabled());
    EXPECT_TRUE(shutter->stopLabel()->isHidden());
}

TEST_F(HomeButtons, ShutterShrinksWhilePressedAndFiresOnRelease) {
    auto* shutter = place(new MXShotButton(QRectF(120, 400, 80, 80)));
    int shots = 0;
    shutter->addAction(platform::TouchUpInside, [&](platform::Control*) { ++shots; });
    // Counts releases inside the button. The touches below are at 160, 440, the middle of the 80
    // by 80 frame at 120, 400.
    press({160, 440});
    run(0.25);
    EXPECT_DOUBLE_EQ(scaleOf(shutter->presentationTransform()), 0.8);
    release({160, 440});
    run(0.25);
    EXPECT_DOUBLE_EQ(scaleOf(shutter->presentationTransform()), 1.0);
    EXPECT_EQ(shots, 1);

    // A cancelled press does not leave it shrunk.
    press({160, 440});
    // Lets the press shrink the button fully before it is cancelled. The count then has to stay at
    // the 1 from the first press.
    run(0.25);
    shutter->touchesCancelled({});
    run(0.25);
    EXPECT_DOUBLE_EQ(scaleOf(shutter->presentationTransform()), 1.0);
    EXPECT_EQ(shots, 1);
}

// ---- start button ----

struct StartLook {
    const char* profile;
    const char* icon;
    double iconScale;
    double fontSize;
};

class StartLayout : public HomeButtons, public testing::WithParamInterface<StartLook> {};

TEST_P(StartLayout, IconAboveLabelAroundTheMiddle) {
    useDevice(GetParam().profile);
    auto* start = place(new QSStartButton(QRectF(60, 200, 200, 200)));
    start->awakeFromLayout();
    // The icon is laid out at its file size times a scale that depends on the device, so the
    // expected positions are worked out from the image itself.
    const QSizeF icon = BundleImages::named(GetParam().icon).size() * GetParam().iconScale;
    EXPECT_EQ(start->shootImage()->bounds().size(), icon);
    EXPECT_TRUE(sameImage(start->shootImage()->image(), GetParam().icon));
    const double captionWidth = QSLabel::sizeOfString("START", start->startLabel()->font()).width();
    // The label is at least a tenth wider than the icon, but never narrower than its text, which
    // would otherwise be cut off.
    EXPECT_NEAR(start->startLabel()->bounds().width(), std::max(1.1 * icon.width(), captionWidth), 1e-9);
    EXPECT_DOUBLE_EQ(start->startLabel()->font().pointSize(), GetParam().fontSize);
    EXPECT_EQ(start->startLabel()->text(), "START");
    // Both centres lie half the icon's height plus 5 from the middle of the button. An icon 60
    // points high would be centred at y = 65 and the label at y = 135, which leaves the icon's
    // lower edge 5 points above the middle.
    EXPECT_EQ(start->shootImage()->center(), QPointF(100, 100 - icon.height() / 2 - 5));
    EXPECT_EQ(start->startLabel()->center(), QPointF(100, 100 + icon.height() / 2 + 5));
    EXPECT_EQ(start->blackView(), nullptr) << "no shade view";
    EXPECT_FALSE(start->animView()->isUserInteractionEnabled());
}

// The caption is drawn whole: no letter touches the edges of its box.
TEST_P(StartLayout, CaptionIsNotCutOff) {
    useDevice(GetParam().profile);
    auto* start = place(new QSStartButton(QRectF(60, 200, 200, 200)));
    start->awakeFromLayout();
    const QImage caption = start->startLabel()->snapshot(2.0).convertToFormat(QImage::Format_ARGB32);
    auto inkInColumn = [&](int x) {
        // A column counts as inked from one pixel with an alpha above 40, so the faint edges of
        // smoothed letters are ignored.
        for (int y = 0; y < caption.height(); ++y)
            if (qAlpha(caption.pixel(x, y)) > 40) return true;
        return false;
    };
    int inked = 0;
    for (int x = 0; x < caption.width(); ++x) inked += inkInColumn(x);
    // Without this an empty caption would pass the two edge checks below.
    EXPECT_GT(inked, caption.width() / 3);
    EXPECT_FALSE(inkInColumn(0));
    EXPECT_FALSE(inkInColumn(caption.width() - 1));
}

INSTANTIATE_TEST_SUITE_P(Devices, StartLayout,
                         testing::Values(StartLook{"phone5", "icon_shoot.png", 0.33, 28},
                                         StartLook{"pad", "icon_shoot_violet_pad.png", 0.5, 40}));

TEST_F(HomeButtons, StartButtonShrinksIntoTheShutterOnlyFromTheMainState) {
    auto* start = place(new QSStartButton(QRectF(60, 200, 200, 200)));
    start->awakeFromLayout();
    // Added after the button and therefore in front of it, until the return to the main state
    // brings the button forward.
    auto* cover = place(new platform::View(QRectF(0, 0, 320, 568)));

    start->setButtonState(QSStartButton::StateCamera);
    // About 0.366, which takes the 200 point button down to roughly 73 points.
    EXPECT_NEAR(scaleOf(start->transform()), 15.0 / 41.0, 1e-7);
    EXPECT_DOUBLE_EQ(start->startLabel()->alpha(), 0);
    // Scaled by 1.5 and moved 15 points down in the scaled units.
    EXPECT_EQ(start->shootImage()->transform().map(QPointF(0, 0)), QPointF(0, 22.5));
    // The second point shows the scale: 2 * 1.5 = 3 across, with the same shift of 15 * 1.5 = 22.5
    // down.
    EXPECT_EQ(start->shootImage()->transform().map(QPointF(2, 0)), QPointF(3, 22.5));
    // The test calls this itself, in place of an animation's end. The icon is hidden here because
    // the change came from the main state.
    start->changeViewAnimationDone();
    EXPECT_TRUE(start->shootImage()->isHidden());

    start->setButtonState(QSStartButton::StateMain);
    EXPECT_EQ(start->transform(), QTransform());
    EXPECT_EQ(start->shootImage()->transform(), QTransform());
    EXPECT_FALSE(start->shootImage()->isHidden());
    EXPECT_DOUBLE_EQ(start->startLabel()->alpha(), 1.0);
    EXPECT_EQ(window->view()->subviews().back(), start) << "brought in front of " << cover;

    // Camera twice: the second changes nothing, and the end of the change keeps the icon.
    start->setButtonState(QSStartButton::StateCamera);
    // Reset by hand as a marker: if the second change to the camera state did any work, the icon
    // would be scaled and moved again.
    start->shootImage()->setTransform(QTransform());
    start->setButtonState(QSStartButton::StateCamera);
    EXPECT_EQ(start->shootImage()->transform(), QTransform());
    EXPECT_EQ(start->previousState(), QSStartButton::StateCamera);
    start->changeViewAnimationDone();
    EXPECT_FALSE(start->shootImage()->isHidden());

    start->setButtonState(QSStartButton::StateIconHidden);
    EXPECT_TRUE(start->shootImage()->isHidden());
    testing_support::TraceLines trace;
    start->setButtonState(7);
    EXPECT_TRUE(trace.contains("Failed Line:"));
    // Emptied so that the next check can be met only by a line traced from
    // changeViewAnimationDone().
    trace.lines.clear();
    start->changeViewAnimationDone();
    EXPECT_TRUE(trace.contains("Failed Line:"));
}

TEST_F(HomeButtons, StartButtonStaysShrunkAfterAPressReleasedInside) {
    auto* start = place(new QSStartButton(QRectF(60, 200, 200, 200)));
    start->awakeFromLayout();
    int started = 0;
    start->addAction(platform::TouchUpInside, [&](platform::Control*) { ++started; });
    tap({160, 300});
    // Long enough for a way back to have finished, so 0.8 is where the button rests. The shutter,
    // by contrast, returns to 1.0 after its release.
    run(0.5);
    EXPECT_EQ(started, 1);
    EXPECT_DOUBLE_EQ(scaleOf(start->presentationTransform()), 0.8);
}

// ---- draft button ----

class RecordingButtonDelegate : public QSButtonDelegate {
public:
    // The calls are kept by name in one list, so comparing it checks their order and number
    // together.
    void buttonAnimationDidDone(QSButton*) override { calls << "done"; }
    void buttonAnimationWillStart(QSButton*) override { calls << "willStart"; }
    void buttonAnimationDismissFinish() override { calls << "dismissed"; }
    QStringList calls;
};

class DraftButtonOpen : public HomeButtons, public testing::WithParamInterface<std::pair<const char*, double>> {};

TEST_P(DraftButtonOpen, ReleaseGrowsOverTheScreenAndBackToNormalShrinksIt) {
    useDevice(GetParam().first);
    const QRectF frame(QPointF(0, 0), QSizeF(100, 100));
    // Centres the button in the window of either device. On a 320 by 568 screen the shift is (160,
    // 284) - (50, 50), which puts the frame at 110, 234.
    auto* load = place(new MXLoadButton(frame.translated(window->bounds().center() - frame.center())));
    auto* cover = place(new platform::View(QRectF(0, 0, 50, 50)));
    RecordingButtonDelegate delegate;
    load->setDelegate(&delegate);
    const QPointF middle = window->bounds().center();

    press(middle);
    // The press alone brings the button to the front, ahead of the view added after it, so that it
    // can grow over everything once released.
    EXPECT_EQ(window->view()->subviews().back(), load) << "in front of " << cover;
    release(middle);
    // The delegate hears of the start on release, before the clock moves, and the text is hidden
    // by then too.
    EXPECT_EQ(delegate.calls, QStringList{"willStart"});
    EXPECT_TRUE(load->textView()->isHidden());
    run(0.45);
    EXPECT_EQ(delegate.calls, QStringList({"willStart", "done"}));
    // On the phone a scale of 10 takes the 100 point button to 1000 points across, more than the
    // 652 point diagonal of the screen.
    EXPECT_DOUBLE_EQ(scaleOf(load->transform()), GetParam().second);
    // An open button takes no touches. They are let in again once backToNormal() has run its
    // course.
    EXPECT_FALSE(load->isUserInteractionEnabled());
    // The red disc covers the whole screen, corners included.
    const QImage shown = window->view()->snapshot();
    // A corner is the point farthest from the middle, so red there means that the disc reaches
    // everywhere.
    const QColor corner = pixelAt(shown, {1, 1});
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 100);

    load->backToNormal();
    run(0.45);
    EXPECT_EQ(delegate.calls, QStringList({"willStart", "done", "dismissed"}));
    EXPECT_DOUBLE_EQ(scaleOf(load->transform()), 1.0);
    EXPECT_TRUE(load->isUserInteractionEnabled());
    EXPECT_FALSE(load->textView()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Devices, DraftButtonOpen,
                         testing::Values(std::make_pair("phone5", 10.0), std::make_pair("pad", 15.0)));

TEST_F(HomeButtons, CancelledDraftPressSnapsBackWithoutTellingTheDelegate) {
    auto* load = place(new MXLoadButton(QRectF(110, 234, 100, 100)));
    RecordingButtonDelegate delegate;
    load->setDelegate(&delegate);
    press({160, 284});
    run(0.1);
    load->touchesCancelled({});
    // Checked without moving the clock: a cancelled press jumps back, both in its end value and on
    // screen, where the shutter's goes back over time.
    EXPECT_DOUBLE_EQ(scaleOf(load->transform()), 1.0);
    EXPECT_DOUBLE_EQ(scaleOf(load->presentationTransform()), 1.0);
    // Gives anything left over from the press time to finish, as a late call to the delegate would
    // come only then.
    run(0.5);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_TRUE(load->isUserInteractionEnabled());
}

TEST_F(HomeButtons, BackToNormalOnAClosedDraftButtonStillReportsTheDismissal) {
    auto* load = place(new MXLoadButton(QRectF(110, 234, 100, 100)));
    RecordingButtonDelegate delegate;
    load->setDelegate(&delegate);
    load->backToNormal();
    run(0.45);
    // The dismissal is reported even though the button was never opened, and no start or end of an
    // opening comes with it.
    EXPECT_EQ(delegate.calls, QStringList{"dismissed"});
    auto* label = dynamic_cast<QSLabel*>(load->textView()->subviews().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "LOAD\nDRAFT");
    EXPECT_EQ(label->numberOfLines(), 2);
}

}  // namespace
