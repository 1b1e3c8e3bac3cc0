/*
 * Exercises QSButton and QSShadeButton inside the fixture's window: layout of image, text and
 * caption, the selected and disabled looks, touch feedback, and the turns of the centre image.
 * Touches are given in window coordinates, while the frames of a button's subviews are in the
 * button's own. Animated values are sampled with advance(), reading the presentation value for
 * what shows during a turn and the plain value for what remains after it. Where colours or
 * mirroring matter, the window is rendered and single pixels are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/view/ImageView.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/ui/support/TestImages.h"
#include "ui/QSButton.h"
#include "ui/QSButtonDelegate.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

using platform::Image;
using platform::LayerTransform;
using testing_support::scaleOf;
using testing_support::solidImage;

namespace {

// Keeps the sender as well as the count, so a test can tell that the button passed itself.
class CountingDelegate : public QSButtonDelegate {
public:
    void buttonAnimationDidDone(QSButton* button) override {
        ++done;
        last = button;
    }
    int done = 0;
    QSButton* last = nullptr;
};

// A delegate that implements none of the optional operations.
class SilentDelegate : public QSButtonDelegate {};

class Buttons : public testing_support::ScreenFixture {
protected:
    // The button spans 50 to 150 on both axes, so window point (100, 100) is its middle, while
    // (50, 50) is the middle for its subviews.
    void SetUp() override {
        ScreenFixture::SetUp();
        button = new QSButton(QRectF(50, 50, 100, 100));
        window->view()->addSubview(button);
    }
    // The lasting transform of the centre image; tests compare it with the presentation transform
    // to tell the end state from the one shown.
    LayerTransform centerLayer() const { return button->pImgCenterView()->layerTransform(); }
    QSButton* button = nullptr;
};

TEST_F(Buttons, CentreImageIsScaledAndCentredInTheButtonSizeWhateverTheOrigin) {
    button->setCenterImage(solidImage(60, 40));
    // The default scale halves 60 by 40 to 30 by 20, and centring in 100 by 100 gives x = (100 -
    // 30) / 2 = 35 and y = (100 - 20) / 2 = 40.
    EXPECT_EQ(button->pImgCenterView()->frame(), QRectF(35, 40, 30, 20));
    EXPECT_EQ(button->flipView()->frame(), button->pImgCenterView()->frame());
    button->setCenterImage(solidImage(60, 40), 1.0);
    EXPECT_EQ(button->pImgCenterView()->frame(), QRectF(20, 30, 60, 40));
    // The flip view sits under the centre image.
    const auto& subviews = button->subviews();
    // Subviews are drawn in list order, so the one found earlier lies beneath.
    const auto flip = std::find(subviews.begin(), subviews.end(), button->flipView());
    const auto centre = std::find(subviews.begin(), subviews.end(), button->pImgCenterView());
    EXPECT_LT(flip, centre);
}

TEST_F(Buttons, CentreTextReplacesTheOldLabelAndShowsTheSelectedTextWhileSelected) {
    button->setText("MORE", "LESS", Qt::white, 0.5);
    QSLabel* first = button->centerLabel();
    // The size is 0.45 of the button's 100 points times the scale passed: 22.5 here, and 45 below
    // where no scale is given.
    EXPECT_DOUBLE_EQ(first->font().pointSize(), 0.45 * 100 * 0.5);
    EXPECT_EQ(first->frame(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(first->textAlignment(), Qt::AlignHCenter);
    button->setSelected(true);
    EXPECT_EQ(button->centerLabel()->text(), "LESS");

    // The call comes while the button is still selected and replaces the label, so the pointer in
    // first is not used from here on.
    button->setText("GO", QString(), Qt::red);
    EXPECT_NE(button->centerLabel(), nullptr);
    EXPECT_EQ(std::count(button->subviews().begin(), button->subviews().end(), button->centerLabel()), 1);
    EXPECT_DOUBLE_EQ(button->centerLabel()->font().pointSize(), 45);
    button->setSelected(true);
    EXPECT_EQ(button->centerLabel()->text(), "");
    button->setSelected(false);
    EXPECT_EQ(button->centerLabel()->text(), "GO");
    EXPECT_TRUE(!button->isSelected());
}

// The container is 19.8 of icon plus 30 of caption plus 2, which makes 51.8, and is centred on the
// button at 50. The icon sits at its top, centred at 19.8 / 2 = 9.9. The caption is centred 9
// above the bottom, at 42.8, so its 30-point box runs from 27.8 to 57.8 and reaches past the
// container.
TEST_F(Buttons, IconOverCaptionFollowsTheWorkedExample) {
    button->setButton("DRAFT", Qt::white, Qt::yellow, solidImage(60, 60), Image());
    EXPECT_NEAR(button->topImageView()->bounds().width(), 19.8, 1e-9);
    EXPECT_EQ(button->captionLabel()->bounds().height(), 30);
    EXPECT_NEAR(button->captionContainer()->bounds().height(), 51.8, 1e-9);
    EXPECT_NEAR(button->captionContainer()->center().y(), 50, 1e-9);
    EXPECT_NEAR(button->topImageView()->center().y(), 9.9, 1e-9);
    EXPECT_NEAR(button->captionLabel()->center().y(), 51.8 - 9, 1e-9);
    EXPECT_DOUBLE_EQ(button->captionLabel()->font().pointSize(), 21);
    // With interaction off the container does not take touches meant for the button beneath it.
    EXPECT_FALSE(button->captionContainer()->isUserInteractionEnabled());
}

// The second case passes an invalid colour and a null image: selecting must then leave the normal
// ones showing.
TEST_F(Buttons, SelectingShowsTheSelectedLookWhereGivenAndDeselectingRestoresTheNormal) {
    const Image normal = solidImage(30, 30, Qt::blue), selected = solidImage(30, 30, Qt::green);
    const struct {
        QColor selectedColor;
        Image selectedImage;
        QColor colorWhileSelected;
        Image imageWhileSelected;
    } cases[] = {
        {Qt::yellow, selected, Qt::yellow, selected},
        {QColor(), Image(), Qt::white, normal},
    };
    for (const auto& c : cases) {
        // The second pass lays out a button that already has a caption, which the container count
        // after the loop relies on.
        button->setButton("CAPTION", Qt::white, c.selectedColor, normal, c.selectedImage);
        button->setSelected(true);
        EXPECT_TRUE(button->isSelected());
        EXPECT_EQ(button->captionLabel()->textColor(), c.colorWhileSelected);
        EXPECT_EQ(button->topImageView()->image().pixels(), c.imageWhileSelected.pixels());
        button->setSelected(false);
        EXPECT_EQ(button->captionLabel()->textColor(), QColor(Qt::white));
        EXPECT_EQ(button->topImageView()->image().pixels(), normal.pixels());
    }
    // The second layout replaced the first.
    int containers = 0;
    // The comparison adds 1 for a match and 0 otherwise, so the sum tells how often the current
    // container is in the list.
    for (auto* view : button->subviews()) containers += view == button->captionContainer();
    EXPECT_EQ(containers, 1);
    EXPECT_EQ(button->captionContainer()->subviews().size(), 2u);
}

TEST_F(Buttons, DisablingDimsTheCentreImage) {
    button->setEnabled(false);
    // Only the alpha of the centre image is checked: 0.3 while disabled, and full again once
    // enabled.
    EXPECT_DOUBLE_EQ(button->pImgCenterView()->alpha(), 0.3);
    EXPECT_FALSE(button->isEnabled());
    button->setEnabled(true);
    EXPECT_DOUBLE_EQ(button->pImgCenterView()->alpha(), 1.0);
}

// A bouncing button springs back wherever the touch ends, but counts a click only inside. Without
// bounce it keeps its size throughout.
TEST_F(Buttons, TouchShrinksWhileHeldAndSpringsBackByTheBounceRules) {
    const struct {
        bool bounce;
        bool releaseInside;
        double scaleWhileHeld;
        double scaleAfter;
    } cases[] = {
        {true, true, 0.8, 1.0},
        {true, false, 0.8, 1.0},
        {false, true, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        button->setBounce(c.bounce);
        int clicks = 0;
        // The action of the previous pass captured that pass's clicks by reference; left in place,
        // it would write to a variable that no longer exists.
        button->removeAllActions();
        button->addAction(platform::TouchUpInside, [&](platform::Control*) { ++clicks; });
        press(QPointF(100, 100));
        advance(0.2);
        EXPECT_DOUBLE_EQ(scaleOf(button->transform()), c.scaleWhileHeld);
        // The point (300, 400) is well outside the button, so the release there must not count as
        // a click.
        const QPointF end = c.releaseInside ? QPointF(100, 100) : QPointF(300, 400);
        moveTo(end);
        release(end);
        advance(0.2);
        EXPECT_DOUBLE_EQ(scaleOf(button->transform()), c.scaleAfter);
        EXPECT_EQ(clicks, c.releaseInside ? 1 : 0);
    }
}

// A button that stays pressed down when released inside, as the shutter does.
class StayDownButton : public QSButton {
public:
    using QSButton::QSButton;
    // Turns off the spring back after a release inside; the test below shows that a release
    // outside still restores the size.
    void keepDown() { setBounceUp(false); }
};

TEST_F(Buttons, WithoutBounceUpAReleaseInsideStaysShrunkAndOneOutsideSpringsBack) {
    auto* stay = new StayDownButton(QRectF(0, 300, 100, 100));
    stay->keepDown();
    window->view()->addSubview(stay);
    tap(QPointF(50, 350));
    advance(0.3);
    EXPECT_DOUBLE_EQ(scaleOf(stay->transform()), 0.8);
    // The button is still at 0.8 here and covers 10 to 90 by 310 to 390, so the same point hits it
    // again.
    press(QPointF(50, 350));
    moveTo(QPointF(250, 500));
    release(QPointF(250, 500));
    advance(0.3);
    EXPECT_DOUBLE_EQ(scaleOf(stay->transform()), 1.0);
}

// The restore does not begin at once: 0.15 s after the cancel the button still shows exactly 0.8,
// and 0.1 s later it is back to full size.
TEST_F(Buttons, ACancelledTouchRestoresFullSizeAfterAQuarterSecond) {
    press(QPointF(100, 100));
    advance(0.2);
    window->touches().cancelAll();
    advance(0.15);
    EXPECT_DOUBLE_EQ(scaleOf(button->presentationTransform()), 0.8);
    advance(0.1);
    EXPECT_DOUBLE_EQ(scaleOf(button->transform()), 1.0);
    EXPECT_DOUBLE_EQ(scaleOf(button->presentationTransform()), 1.0);
}

// The flip takes 0.2 s: a quarter turn in the first 0.1 s, the change of image while the face is
// edge on, then the second quarter. The delegate hears of it only at the end.
TEST_F(Buttons, FlipTurnsAQuarterThenSwapsTheImageAndTellsTheDelegate) {
    CountingDelegate delegate;
    button->setDelegate(&delegate);
    const Image before = solidImage(40, 40, Qt::red), after = solidImage(80, 20, Qt::blue);
    button->setCenterImage(before);
    button->flipCenterImage(after, 0, 0.5);
    advance(0.1);
    // The sign is dropped because the face is edge on at either +90 or -90 degrees.
    EXPECT_DOUBLE_EQ(std::abs(button->pImgCenterView()->presentationLayerTransform().rotationY), M_PI / 2) << "edge on";
    EXPECT_EQ(button->pImgCenterView()->image().pixels(), after.pixels());
    EXPECT_EQ(delegate.done, 0);
    advance(0.05);
    // The second quarter runs from -90 degrees up to 0 and not from 90 to 180, which would leave
    // the new face mirrored.
    const double turning = button->pImgCenterView()->presentationLayerTransform().rotationY;
    EXPECT_GT(turning, -M_PI / 2) << "back from the other edge";
    EXPECT_LT(turning, 0);
    advance(0.05);
    EXPECT_TRUE(centerLayer().isIdentity()) << "the new face ends as drawn";
    // The new image is laid out afresh with the scale passed: 80 by 20 at 0.5 is 40 by 10, centred
    // at x = 30 and y = 45.
    EXPECT_EQ(button->pImgCenterView()->frame(), QRectF(30, 45, 40, 10));
    EXPECT_EQ(delegate.done, 1);
    EXPECT_EQ(delegate.last, button);
}

TEST_F(Buttons, FlipWaitsForItsDelay) {
    button->flipCenterImage(solidImage(10, 10), 0.3, 0.5);
    // At the very end of the delay the angle must still be 0; the 0.2 s after it are the whole
    // flip.
    advance(0.3);
    EXPECT_DOUBLE_EQ(button->pImgCenterView()->presentationLayerTransform().rotationY, 0);
    advance(0.2);
    EXPECT_TRUE(button->pImgCenterView()->presentationLayerTransform().isIdentity());
}

TEST_F(Buttons, AFlipStartedDuringAFlipReplacesItAndFinishesOnce) {
    CountingDelegate delegate;
    button->setDelegate(&delegate);
    const Image second = solidImage(20, 20, Qt::green);
    button->flipCenterImage(solidImage(10, 10, Qt::red));
    // The first flip is stopped inside its first quarter, before its own image would be put in.
    advance(0.05);
    button->flipCenterImage(second);
    // Long enough for both flips to have ended, so a completion left over from the first would
    // make the count 2.
    advance(0.4);
    EXPECT_EQ(delegate.done, 1);
    EXPECT_EQ(button->pImgCenterView()->image().pixels(), second.pixels());
    EXPECT_TRUE(centerLayer().isIdentity());
}

// The delegate inherits the base class's version of the operation, so finishing a flip must work
// with a delegate that does nothing.
TEST_F(Buttons, ADelegateWithoutTheOperationIsLeftAlone) {
    SilentDelegate delegate;
    button->setDelegate(&delegate);
    button->flipCenterImage(solidImage(10, 10));
    advance(0.3);
    EXPECT_TRUE(centerLayer().isIdentity());
}

// The cases run in order on one button without a reset. Right must end at -180 degrees even though
// left has just ended at +180, so the end angles are absolute. The vertical half stops at 180
// degrees and the remaining half carries on from there to 360.
TEST_F(Buttons, LayerAnimationsEndWhereTheyTurnTheCentreImage) {
    const struct {
        const char* name;
        std::function<void()> run;
        double seconds;
        LayerTransform end;
    } cases[] = {
        {"flip360", [&] { button->flipCenterImage360(solidImage(10, 10)); }, 0.4, LayerTransform::identity()},
        {"self", [&] { button->flipCenterImageSelf(); }, 0.5, LayerTransform::identity()},
        {"left", [&] { button->rotateButtonLeft(); }, 0.3, LayerTransform::rotation(M_PI, Qt::ZAxis)},
        {"right", [&] { button->rotateButtonRight(); }, 0.3, LayerTransform::rotation(-M_PI, Qt::ZAxis)},
        {"half", [&] { button->flipVerticalHalf(); }, 0.3, LayerTransform::rotation(M_PI, Qt::XAxis)},
        {"remain", [&] { button->flipVerticalRemainHalf(); }, 0.3, LayerTransform::rotation(2 * M_PI, Qt::XAxis)},
    };
    for (const auto& c : cases) {
        c.run();
        advance(c.seconds);
        EXPECT_EQ(button->pImgCenterView()->presentationLayerTransform(), c.end) << c.name;
        // The lasting transform must equal the shown one, or the image would jump once the
        // animation is gone.
        EXPECT_EQ(centerLayer(), c.end) << c.name;
    }
    // The last case leaves an angle of a full turn stored, which is what the reset has to clear.
    button->resetLayer();
    EXPECT_TRUE(centerLayer().isIdentity());
}

TEST_F(Buttons, FlipSelfWaitsThreeTenthsFromIdentityAndFlip360ChangesTheImageHalfway) {
    button->rotateButtonLeft();
    advance(0.3);
    // The image is still turned by 180 degrees here; the identity read 0.3 s later shows that the
    // flip dropped that turn and has not started its own.
    button->flipCenterImageSelf();
    advance(0.3);
    EXPECT_TRUE(button->pImgCenterView()->presentationLayerTransform().isIdentity());

    const Image next = solidImage(30, 30, Qt::cyan);
    button->flipCenterImage360(next);
    advance(0.1);
    // A quarter of the way round the old image is still in place, unlike in flipCenterImage, which
    // swaps it at this angle.
    EXPECT_NEAR(std::abs(button->pImgCenterView()->presentationLayerTransform().rotationY), M_PI / 2, 1e-9);
    EXPECT_NE(button->pImgCenterView()->image().pixels(), next.pixels());
    advance(0.1);
    // At half way the angle reads 0 and not 180 degrees, and the new image is in place by now.
    EXPECT_NEAR(button->pImgCenterView()->presentationLayerTransform().rotationY, 0, 1e-9) << "half way round";
    EXPECT_EQ(button->pImgCenterView()->image().pixels(), next.pixels());
}

// A picture whose left and right halves differ, so that a mirrored face shows.
Image twoColourImage(int width, int height, const QColor& left, const QColor& right) {
    // The picture is filled with the right colour first and the left half is painted over it; with
    // an odd width the middle column keeps the right colour.
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(right);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) pixels.setPixelColor(x, y, left);
    }
    return Image(pixels, 1.0);
}

// Every turn about the vertical axis ends with the face as it was drawn: the left half of the
// centre image on the left, as rendered in the window.
TEST_F(Buttons, FacesTurnedAboutTheVerticalAxisEndReadable) {
    // At scale 0.5 the 80 by 80 picture becomes 40 by 40, with the seam between its colours at
    // window x = 100. The samples at 88 and 112 lie 12 points to either side of it.
    const Image first = twoColourImage(80, 80, Qt::red, Qt::blue);
    const Image second = twoColourImage(80, 80, Qt::green, Qt::yellow);
    const struct {
        const char* name;
        std::function<void()> run;
        double seconds;
        QColor left, right;
    } cases[] = {
        {"flip", [&] { button->flipCenterImage(second); }, 0.2, Qt::green, Qt::yellow},
        {"flip with delay and scale", [&] { button->flipCenterImage(second, 0.3, 0.5); }, 0.5, Qt::green, Qt::yellow},
        {"self", [&] { button->flipCenterImageSelf(); }, 0.5, Qt::red, Qt::blue},
        {"flip360", [&] { button->flipCenterImage360(second); }, 0.4, Qt::green, Qt::yellow},
    };
    // White is none of the four colours, so a face that is missing or still edge on fails as well.
    window->view()->setBackgroundColor(Qt::white);
    for (const auto& c : cases) {
        // Both the turn and the image left by the previous case are undone, so a case starts from
        // the unturned first picture.
        button->resetLayer();
        button->setCenterImage(first);
        c.run();
        // The extra 0.05 s renders what remains after the turn and not its last moment.
        advance(c.seconds + 0.05);
        const QImage shot = window->renderImage(1);
        // The centre image covers (80, 80)-(120, 120) of the window.
        EXPECT_EQ(pixelAt(shot, {88, 100}), c.left) << c.name;
        EXPECT_EQ(pixelAt(shot, {112, 100}), c.right) << c.name;
    }
}

// The growth takes 0.3 s and applies to the button's own transform; half way it must lie strictly
// between 1.0 and 1.5.
TEST_F(Buttons, ScaleToAnimatesTheWholeButton) {
    button->scaleTo(1.5);
    advance(0.15);
    EXPECT_GT(scaleOf(button->presentationTransform()), 1.0);
    EXPECT_LT(scaleOf(button->presentationTransform()), 1.5);
    advance(0.15);
    EXPECT_DOUBLE_EQ(scaleOf(button->presentationTransform()), 1.5);
}

class ShadeButtons : public testing_support::ScreenFixture {
protected:
    // White behind and on the button turns the alpha of the shade directly into a pixel value.
    void SetUp() override {
        ScreenFixture::SetUp();
        shade = new QSShadeButton(QRectF(0, 0, 160, 80));
        shade->setBackgroundColor(Qt::white);
        window->view()->setBackgroundColor(Qt::white);
        window->view()->addSubview(shade);
    }
    QSShadeButton* shade = nullptr;
};

TEST_F(ShadeButtons, PressDarkensReleaseFadesOutAndNothingShrinks) {
    // This kind of button has bounce off from the start, which is why its scale stays at 1.0
    // during the press.
    EXPECT_FALSE(shade->bounce());
    EXPECT_TRUE(shade->blackView()->isHidden());
    EXPECT_EQ(shade->blackView()->frame(), QRectF(0, 0, 160, 80));
    press(QPointF(80, 40));
    EXPECT_FALSE(shade->blackView()->isHidden());
    advance(0.3);
    EXPECT_DOUBLE_EQ(shade->blackView()->presentationAlpha(), 0.3);
    EXPECT_DOUBLE_EQ(scaleOf(shade->transform()), 1.0);
    const QImage pressed = window->renderImage(1);
    // A shade of alpha 0.3 over white leaves 255 * 0.7 = 178.5; the tolerance of 2 takes up the
    // rounding.
    EXPECT_NEAR(pressed.pixelColor(80, 40).red(), 255 * 0.7, 2);
    // The button is 160 points wide, so x = 200 lies beside it and must not be darkened.
    EXPECT_EQ(pressed.pixelColor(200, 40).red(), 255);

    release(QPointF(80, 40));
    advance(0.15);
    // Half way through the 0.3 s fade the shade must still be visible; it is hidden only when the
    // fade is over.
    EXPECT_FALSE(shade->blackView()->isHidden());
    advance(0.15);
    EXPECT_TRUE(shade->blackView()->isHidden());
    EXPECT_EQ(window->renderImage(1).pixelColor(80, 40).red(), 255);
}

// The cancel comes while the shade is still darkening, and the checks follow without any time
// passing, so no fade is allowed here.
TEST_F(ShadeButtons, CancelClearsTheShadeAtOnce) {
    press(QPointF(80, 40));
    advance(0.1);
    window->touches().cancelAll();
    EXPECT_TRUE(shade->blackView()->isHidden());
    EXPECT_DOUBLE_EQ(shade->blackView()->presentationAlpha(), 0);
}

// The fade of the tap would end 0.2 s after the second press. Were its completion still to act, it
// would hide the shade under a button being held.
TEST_F(ShadeButtons, AQuickSecondPressKeepsTheShade) {
    tap(QPointF(80, 40));
    advance(0.1);
    press(QPointF(80, 40));
    advance(0.3);
    EXPECT_FALSE(shade->blackView()->isHidden());
    EXPECT_DOUBLE_EQ(shade->blackView()->presentationAlpha(), 0.3);
}

}  // namespace
