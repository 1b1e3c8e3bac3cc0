/*
 * Checks the events a control sends as one simulated finger presses, moves, leaves and lifts, and
 * how a button chooses its title and image for a state. The fixture puts a 100 x 50 button in the
 * window and hooks an action to each of eight events that appends the event's name to one list, so
 * tests can compare whole sequences. Points are in window units, and (150, 125) is the button's
 * centre. The ButtonStates tests need no window and read the button's label and image view
 * directly.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/Control.h"
#include "platform/view/ImageView.h"
#include "platform/view/PageControl.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

class ControlEvents : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        button = new Button(QRectF(100, 100, 100, 50));
        window->view()->addSubview(button);
        const std::pair<unsigned, const char*> names[] = {
            {TouchDown, "down"},         {TouchDragInside, "dragInside"}, {TouchDragOutside, "dragOutside"},
            {TouchDragEnter, "enter"},   {TouchDragExit, "exit"},         {TouchUpInside, "upInside"},
            {TouchUpOutside, "upOutside"}, {TouchCancel, "cancel"}};
        for (const auto& [event, name] : names) {
            // The lambda outlives the loop, so it takes its own QString copy of the name.
            button->addAction(event, [this, name = QString(name)](Control*) { events << name; });
        }
    }
    Button* button = nullptr;
    QStringList events;
};

TEST_F(ControlEvents, TapInsideSendsDownThenUpInsideAndHighlightsMeanwhile) {
    press(QPointF(150, 125));
    EXPECT_TRUE(button->isHighlighted());
    release(QPointF(150, 125));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(events, QStringList({"down", "upInside"}));
}

TEST_F(ControlEvents, DragOutAndBackReportsEachCrossing) {
    press(QPointF(150, 125));
    moveTo(QPointF(160, 125));
    // The button spans 100..200 across: 160 is inside, 260 crosses out, 270 stays out and 150
    // crosses back. At each crossing the drag event comes before exit or enter. There is no wide
    // margin, as 60 units past the edge already counts as outside.
    moveTo(QPointF(260, 125));
    EXPECT_FALSE(button->isHighlighted());
    moveTo(QPointF(270, 125));
    moveTo(QPointF(150, 130));
    release(QPointF(150, 130));
    EXPECT_EQ(events, QStringList({"down", "dragInside", "dragOutside", "exit", "dragOutside", "dragInside", "enter",
                                   "upInside"}));
}

TEST_F(ControlEvents, ReleaseOutsideSendsUpOutside) {
    press(QPointF(150, 125));
    moveTo(QPointF(150, 300));
    release(QPointF(150, 300));
    EXPECT_EQ(events.last(), "upOutside");
    EXPECT_FALSE(events.contains("upInside"));
}

TEST_F(ControlEvents, CancelledTouchSendsCancel) {
    press(QPointF(150, 125));
    // Ends the touch with no release, so cancel takes the place of either up event and tracking
    // stops.
    window->touches().cancelAll();
    EXPECT_EQ(events, QStringList({"down", "cancel"}));
    EXPECT_FALSE(button->isTracking());
}

TEST_F(ControlEvents, DisabledAndHiddenButtonsSendNothing) {
    button->setEnabled(false);
    tap(QPointF(150, 125));
    // Enabled again before it is hidden, so the second tap tests hiding alone.
    button->setEnabled(true);
    button->setHidden(true);
    tap(QPointF(150, 125));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ControlEvents, AButtonUnderATransformedParentIsHitWhereItIsShown) {
    auto* holder = new View(QRectF(0, 300, 320, 100));
    holder->setTransform(QTransform::fromScale(0.5, 0.5));  // about its centre (160, 350)
    auto* small = new Button(QRectF(0, 0, 100, 100));
    holder->addSubview(small);
    window->view()->addSubview(holder);
    int taps = 0;
    small->addAction(TouchUpInside, [&](Control*) { ++taps; });
    tap(QPointF(90, 310));  // (0, 0) of the holder shows at (80, 325): the button spans 80..130, 325..375
    // With the parent's transform ignored, the button would span 0..100, 300..400 and this tap
    // would hit it.
    EXPECT_EQ(taps, 0);
    tap(QPointF(100, 340));
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlEvents, TouchesLandOnTheSamePointsAtAnyWindowZoom) {
    window->setZoom(1.5);
    // 100 units at zoom 1.5 are 150 widget pixels, and back again.
    EXPECT_EQ(window->widgetPoint(QPointF(100, 100)), QPoint(150, 150));
    EXPECT_EQ(window->windowPoint(QPointF(150, 150)), QPointF(100, 100));
    // The button's right edge is at 200, so only the first tap lands. Five units on either side
    // leave room for rounding to whole widget pixels.
    tap(QPointF(195, 145));
    tap(QPointF(205, 145));
    EXPECT_EQ(events, QStringList({"down", "upInside"}));
    // A rendering at scale 1 has the window's own size, whatever the zoom.
    EXPECT_EQ(window->renderImage(1).size(), QSize(320, 568));
}

TEST_F(ControlEvents, ActionMayRemoveTheButton) {
    button->addAction(TouchUpInside, [this](Control* sender) {
        sender->removeFromSuperview();
        // The action runs while the button is still sending its event, so deleting it on the spot
        // would destroy an object in use. TearDown carries out the deletion at the latest.
        sender->deleteLater();
    });
    tap(QPointF(150, 125));
    EXPECT_TRUE(window->view()->subviews().empty());
}

TEST_F(ControlEvents, PageControlStepsTowardsTheTappedSide) {
    auto* pages = new PageControl(QRectF(60, 300, 200, 30));
    pages->setNumberOfPages(3);
    window->view()->addSubview(pages);
    int changes = 0;
    pages->addAction(ValueChanged, [&](Control*) { ++changes; });
    // The control spans 60..260 with its middle at 160, so 230 steps forward and 80 steps back.
    tap(QPointF(230, 315));
    tap(QPointF(230, 315));
    tap(QPointF(230, 315));  // already on the last page: no change
    EXPECT_EQ(pages->currentPage(), 2);
    tap(QPointF(80, 315));
    EXPECT_EQ(pages->currentPage(), 1);
    // Two steps forward and one back; the tap on the last page sends nothing.
    EXPECT_EQ(changes, 3);
    // Page 1 no longer exists with a single page, so the current page is pulled back to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST(ButtonStates, TitlesAndImagesFallBackToNormal) {
    Button button(QRectF(0, 0, 100, 40));
    button.setTitle("Off");
    button.setTitle("On", StateSelected);
    button.setTitleColor(Qt::red, StateHighlighted);
    EXPECT_EQ(button.currentTitle(), "Off");
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "On");
    EXPECT_EQ(button.titleLabel()->text(), "On");
    button.setHighlighted(true);  // highlighted and selected: nothing set for both, highlighted first
    EXPECT_EQ(button.titleLabel()->textColor(), QColor(Qt::red));
    // Nothing is set for the pair, and highlighted has only a colour, so the search goes on to the
    // selected title.
    EXPECT_EQ(button.titleForState(StateHighlighted | StateSelected), "On");
    EXPECT_EQ(button.titleForState(StateDisabled), "Off");
}

TEST(ButtonStates, HighlightDarkensTheImageUnlessTurnedOff) {
    QImage white(10, 10, QImage::Format_ARGB32);
    white.fill(Qt::white);
    Button button(QRectF(0, 0, 40, 40));
    button.setImage(Image(white));
    button.setHighlighted(true);
    // White starts at 255, so a value below 200 shows clear darkening without fixing the exact
    // shade.
    EXPECT_LT(button.imageView()->image().pixels().pixelColor(5, 5).red(), 200);
    // The button is still highlighted here: turning the setting off has to restore the plain image
    // at once.
    button.setAdjustsImageWhenHighlighted(false);
    EXPECT_EQ(button.imageView()->image().pixels().pixelColor(5, 5), QColor(Qt::white));
}

TEST(ButtonStates, AnImageLargerThanTheButtonShrinksToFitAndASmallerOneKeepsItsSize) {
    Button button(QRectF(0, 0, 40, 40));
    button.setImage(Image(QImage(128, 170, QImage::Format_RGB32)));
    const QRectF shrunk = button.imageView()->frame();
    // The height is the tighter side: 170 shrinks to 40, and 128 shrinks by the same factor to
    // about 30.1, which keeps the proportions.
    EXPECT_NEAR(shrunk.height(), 40, 1e-9);
    EXPECT_NEAR(shrunk.width(), 40 * 128.0 / 170.0, 1e-9);
    EXPECT_TRUE(button.bounds().contains(shrunk));
    button.setImage(Image(QImage(10, 20, QImage::Format_RGB32)));
    // Centred at its own size: (40 - 10) / 2 = 15 across and (40 - 20) / 2 = 10 down.
    EXPECT_EQ(button.imageView()->frame(), QRectF(15, 10, 10, 20));
}

}  // namespace
