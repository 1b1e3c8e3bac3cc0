/*
 * Checks QSSwitch when it is set from code, tapped, dragged and built from a layout. A knob
 * travels between minLimit and maxLimit while an on track and an off track swap their alphas, and
 * state, knob, tracks and delegate reports have to agree. A change without animation reports at
 * once, an animated one only when it ends, which is why the tests advance 0.3 seconds before they
 * read the result.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <vector>

#include "foundation/QSDeviceInfo.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ImageView.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/ui/support/TraceLines.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSSwitch.h"
#include "ui/QSSwitchDelegate.h"

namespace {

class RecordingDelegate : public QSSwitchDelegate {
public:
    void qsSwitch(QSSwitch*, bool on) override { values.push_back(on); }
    // Reports in order of arrival, repeats included, since setting a state that is already set is
    // reported too.
    std::vector<bool> values;
};

class Switches : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        makeSwitch();
    }
    // The 10 x 10 asked for here doesn't last: the switch keeps the origin and takes the size of
    // its track image. A second call leaves control pointing at the newer switch. The tablet
    // answer is reset first so that the switch is built for the profile in use.
    void makeSwitch() {
        QSDeviceInfo::resetTabletAnswerForTesting();
        control = new QSSwitch(QRectF(40, 100, 10, 10));
        control->setDelegate(&delegate);
        window->view()->addSubview(control);
    }
    // The presentation value is where the knob is on screen at this moment, also halfway through
    // an animation.
    double knobX() const { return control->handler()->presentationCenter().x(); }
    // A point of the switch in window coordinates.
    QPointF at(double x) const { return QPointF(40 + x, 100 + control->bounds().height() / 2); }

    QSSwitch* control = nullptr;
    RecordingDelegate delegate;
};

TEST_F(Switches, StartsOnWithTheKnobAtTheOnEndAndTheTrackSize) {
    EXPECT_EQ(control->state(), 1);
    EXPECT_NEAR(control->bounds().width(), 240 * 0.33, 1e-9);
    EXPECT_NEAR(control->bounds().height(), 90 * 0.33, 1e-9);
    EXPECT_EQ(control->frame().topLeft(), QPointF(40, 100));
    // Half a knob is 84 x 0.33 / 2 = 13.86. With a margin of 3 the knob's centre runs from 16.86
    // to 62.34 on a track 79.2 wide.
    const double knobHalf = 84 * 0.33 / 2;
    EXPECT_NEAR(control->minLimit(), 3 + knobHalf, 1e-9);
    EXPECT_NEAR(control->maxLimit(), 240 * 0.33 - knobHalf - 3, 1e-9);
    EXPECT_DOUBLE_EQ(control->handler()->center().x(), control->maxLimit());
    EXPECT_DOUBLE_EQ(control->onBase()->alpha(), 1);
    EXPECT_DOUBLE_EQ(control->offBase()->alpha(), 0);
}

TEST_F(Switches, OnATabletTheImagesAreHalfSizeWithAWiderMargin) {
    useProfile("pad");
    makeSwitch();
    EXPECT_NEAR(control->bounds().width(), 160 * 0.5, 1e-9);
    // Half a knob is 14 here, so the lower limit is 4 + 14 = 18 on a track 80 wide.
    EXPECT_NEAR(control->minLimit(), 4 + 56 * 0.5 / 2, 1e-9);
}

TEST_F(Switches, EverySettingTellsTheDelegateAndPlacesTheKnob) {
    const struct {
        int state;
        bool animated;
        bool told;
        bool knobAtOnEnd;
    } cases[] = {
        {0, false, false, false}, {0, false, false, false}, {1, true, true, true}, {1, false, true, true},
        {0, true, false, false},
    };
    // The cases run on one switch, so each starts from the state the previous one left. Two of
    // them set a state that is already set and must report all the same.
    for (const auto& c : cases) {
        delegate.values.clear();
        control->setSwitch(c.state, c.animated);
        if (c.animated) {
            EXPECT_TRUE(delegate.values.empty());
            control->setSwitch(c.state, c.animated);  // replaces the running change
            advance(0.3);
            // The replaced change is not lost: each of the two calls has reported by the time the
            // second one ends.
            EXPECT_EQ(delegate.values.size(), 2u);
        }
        ASSERT_FALSE(delegate.values.empty());
        EXPECT_EQ(delegate.values.back(), c.told);
        EXPECT_EQ(control->state(), c.state);
        EXPECT_DOUBLE_EQ(knobX(), c.knobAtOnEnd ? control->maxLimit() : control->minLimit());
        EXPECT_DOUBLE_EQ(control->onBase()->presentationAlpha(), c.knobAtOnEnd ? 1 : 0);
        EXPECT_DOUBLE_EQ(control->offBase()->presentationAlpha(), c.knobAtOnEnd ? 0 : 1);
    }
}

TEST_F(Switches, AnUnknownStateIsTracedAndStillReportedAsOn) {
    testing_support::TraceLines trace;
    // 2 is neither on nor off. It is traced, yet the delegate hears true, and a toggle from there
    // leads to off.
    control->setSwitch(2, false);
    EXPECT_TRUE(trace.contains("Failed Line:"));
    ASSERT_EQ(delegate.values.size(), 1u);
    EXPECT_TRUE(delegate.values[0]);
    control->toggleSwitch();
    advance(0.3);
    EXPECT_EQ(control->state(), 0);
}

TEST_F(Switches, ATapTogglesOnceAnimated) {
    // The knob covers about 48 to 76 at the on end, so this tap lands on the bare track; the whole
    // switch reacts, not just the knob.
    tap(at(10));
    EXPECT_TRUE(delegate.values.empty());
    // Half of the 0.3 seconds has passed, so the knob must be strictly between its ends.
    advance(0.15);
    EXPECT_GT(knobX(), control->minLimit());
    EXPECT_LT(knobX(), control->maxLimit());
    advance(0.15);
    EXPECT_EQ(delegate.values, std::vector<bool>({false}));
    EXPECT_EQ(control->state(), 0);
    tap(at(10));
    advance(0.3);
    EXPECT_EQ(delegate.values, std::vector<bool>({false, true}));
}

TEST_F(Switches, DraggingTheKnobAcrossTheMiddleReportsOnCrossingAndOnRelease) {
    const double middle = control->bounds().width() / 2;
    press(at(control->maxLimit()));
    EXPECT_TRUE(control->isHandlerGripped());
    moveTo(at(middle + 5));
    // Mouse positions land on whole widget points.
    EXPECT_NEAR(control->handler()->center().x(), middle + 5, 0.5);
    // Crossing the middle changes the state and reports at once, but the knob isn't sent to its
    // end while it is held.
    moveTo(at(middle - 5));
    EXPECT_EQ(control->state(), 0);
    EXPECT_NEAR(knobX(), middle - 5, 0.5);  // stays under the finger
    // The finger leaves the switch on the left; the knob stops at its limit instead of following.
    moveTo(at(-30));
    EXPECT_DOUBLE_EQ(knobX(), control->minLimit());
    release(at(-30));
    EXPECT_FALSE(control->isHandlerGripped());
    advance(0.3);
    // The first false comes from crossing the middle, the second from the release, though the
    // state was off already.
    EXPECT_EQ(delegate.values, std::vector<bool>({false, false}));
    EXPECT_DOUBLE_EQ(knobX(), control->minLimit());
}

TEST_F(Switches, AReleaseExactlyAtTheMiddleLeavesItOff) {
    const double middle = control->bounds().width() / 2;
    // Exact points through the window's touches (mouse positions are whole widget points).
    platform::TouchDispatcher& touches = window->touches();
    touches.begin(1, at(control->maxLimit()));
    touches.move(1, at(middle + 12));
    // The middle is 39.6, which whole widget points can't hit. A knob exactly there counts as off.
    touches.move(1, at(middle));
    touches.end(1, at(middle));
    advance(0.3);
    EXPECT_EQ(control->state(), 0);
}

TEST_F(Switches, ADragStartedOffTheKnobLeavesItButTheReleaseStillSetsTheState) {
    // 10 lies left of the knob, so the press doesn't grip it and the moves leave it alone. The
    // release at 25 is still left of the middle at 39.6 and turns the switch off, with a single
    // report.
    press(at(10));
    EXPECT_FALSE(control->isHandlerGripped());
    moveTo(at(25));
    EXPECT_DOUBLE_EQ(control->handler()->center().x(), control->maxLimit());
    release(at(25));
    advance(0.3);
    EXPECT_EQ(control->state(), 0);
    EXPECT_EQ(delegate.values, std::vector<bool>({false}));
}

TEST_F(Switches, LoadedFromAnInterfaceFileItKeepsTheOriginAndTakesTheTrackSize) {
    // The loader finds "QSSwitch" by its class name, so the classes have to be registered before
    // the build.
    registerQSLayoutClasses();
    platform::Outlets outlets;
    std::unique_ptr<platform::View> loaded(platform::LayoutLoader::build(
        QJsonObject{{"class", "QSSwitch"}, {"frame", QJsonArray{12, 30, 200, 200}}}, outlets));
    platform::LayoutLoader::awake(loaded.get());
    EXPECT_NEAR(loaded->frame().width(), 240 * 0.33, 1e-9);
    EXPECT_EQ(loaded->frame().topLeft(), QPointF(12, 30));
}

TEST_F(Switches, TheTwoLooksShowTheirTracks) {
    window->view()->setBackgroundColor(Qt::black);
    // This is the middle of the track at 39.6, free of the knob in both states: the knob starts at
    // 48.48 when on and ends at 30.72 when off.
    const QPointF leftOfTrack = at(control->bounds().width() / 2);
    control->setSwitch(1, false);
    const QColor on = pixelAt(window->renderImage(1), leftOfTrack);
    control->setSwitch(0, false);
    const QColor off = pixelAt(window->renderImage(1), leftOfTrack);
    EXPECT_EQ(on, QColor("#f9ac04"));
    EXPECT_EQ(off, QColor("#8c8780"));
    // The knob is white and sits at the off end now.
    EXPECT_EQ(pixelAt(window->renderImage(1), at(control->minLimit())), QColor(Qt::white));
}

TEST_F(Switches, GivenImagesReplaceTheirsOnly) {
    const platform::Image knob = control->handler()->image();
    QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    // A null image means "keep the present one", so the off track and the knob must stay as they
    // were.
    control->setSwitchImageOn(platform::Image(red), platform::Image(), platform::Image());
    EXPECT_EQ(control->onBase()->image().pixels(), red);
    EXPECT_FALSE(control->offBase()->image().isNull());
    EXPECT_EQ(control->handler()->image().pixels(), knob.pixels());
}

}  // namespace
