#include <gtest/gtest.h>

#include "editor/AdjustViewController.h"
#include "editor/CropableView.h"
#include "engine/MXEditHistroy.h"
#include "engine/MXEditHistroyElement.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "tests/editor/ResultScreenFixture.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"

using Step = MXEditHistroyElement;

namespace {

constexpr int kRight = AdjustViewController::TagRight;
constexpr int kLeft = AdjustViewController::TagLeft;
constexpr int kFlipV = AdjustViewController::TagFlipVertical;
constexpr int kFlipH = AdjustViewController::TagFlipHorizontal;

// A grey picture with a red block in its top-left corner, to see where the corner goes.
platform::Image markedPicture(int width, int height) {
    // One marked corner shows where the picture went: a right turn takes the block to the top
    // right, and FLIP H takes it to the bottom left.
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(QColor(128, 128, 128));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) pixels.setPixelColor(x, y, Qt::red);
    return platform::Image(pixels);
}

class AdjustTool : public testing_support::ResultScreenFixture {
protected:
    // Opens a fresh picture on each call, so the cases of a loop don't add up. The result is null
    // if the current toolbar is of another type, hence the assertions in the tests.
    AdjustViewController* openTool(int width = 640, int height = 852) {
        open(markedPicture(width, height));
        tapTool(ResultViewController::TagAdjust);
        return dynamic_cast<AdjustViewController*>(screen->pCurSubToolbar());
    }
    // Waits half a second after the tap, because a tap that comes while the step is still playing
    // would be lost.
    void step(AdjustViewController* tool, int tag) {
        tapOn(tool->buttonForTag(tag));
        settle(0.5);
    }
    CropableView* picture() const { return screen->pResultImage(); }
};

TEST_F(AdjustTool, StepsAddUpExactlyInThePicturesOwnAxes) {
    // QTransform products apply the left factor first. RIGHT then FLIP V is therefore a
    // top-to-bottom mirror in the picture's own axes followed by the turn, which on screen looks
    // like a left-to-right mirror. The rotation sign is -1 after an odd number of quarter turns,
    // and the flip sign is -1 after an odd number of flips.
    const struct {
        std::vector<int> steps;
        QTransform transform;
        int rotationSign, flipSign;
    } cases[] = {
        {{kRight, kLeft}, QTransform(), 1, 1},
        {{kRight, kRight, kRight, kRight}, QTransform(), 1, 1},
        {{kFlipV, kFlipV}, QTransform(), 1, 1},
        {{kRight}, Step::rightTurn(), -1, 1},
        // After a quarter turn FLIP V still mirrors across the screen's vertical axis.
        {{kRight, kFlipV}, Step::mirrorTopBottom() * Step::rightTurn(), -1, -1},
        {{kFlipH}, Step::mirrorTopBottom(), 1, -1},
        {{kLeft, kFlipH}, Step::mirrorLeftRight() * Step::leftTurn(), -1, -1},
    };
    for (const auto& c : cases) {
        AdjustViewController* tool = openTool();
        ASSERT_TRUE(tool);
        for (int tag : c.steps) step(tool, tag);
        // This comparison has no tolerance, so four right turns must give precisely the identity,
        // with no rounding left from sines and cosines.
        EXPECT_EQ(picture()->transform(), c.transform) << c.steps.size();
        EXPECT_EQ(tool->nRotationSign(), c.rotationSign);
        EXPECT_EQ(tool->nFlipSign(), c.flipSign);
        EXPECT_FALSE(tool->isAnimating());
    }
}

TEST_F(AdjustTool, EachStepPlaysOnTheStandInFirstAndTapsMeanwhileAreIgnored) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->pDummyView()->frame(), picture()->frame());
    tapOn(tool->buttonForTag(kRight));
    platform::Clock::shared().advance(0.1);
    EXPECT_TRUE(tool->isAnimating());
    EXPECT_TRUE(picture()->isHidden());
    EXPECT_FALSE(tool->pDummyView()->isHidden());
    EXPECT_EQ(picture()->transform(), QTransform());
    // If this tap counted, the left turn would undo the right one and the transform would end as
    // the identity.
    tapOn(tool->buttonForTag(kLeft));
    settle(0.5);
    EXPECT_EQ(picture()->transform(), Step::rightTurn());
    EXPECT_FALSE(picture()->isHidden());
    EXPECT_TRUE(tool->pDummyView()->isHidden());
    EXPECT_NEAR(tool->pDummyView()->layerTransform().rotationZ, M_PI_2, 1e-9);
}

TEST_F(AdjustTool, AnInterruptedStepChangesNothingButRestoresTheViews) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    tapOn(tool->buttonForTag(kRight));
    platform::Clock::shared().advance(0.1);
    // Takes the animation away before it ends. The step must not be applied, yet the views have to
    // swap back and the tool must be ready for taps again.
    platform::Animator::shared().removeAllAnimations(tool->pDummyView());
    settle(0.5);
    EXPECT_EQ(picture()->transform(), QTransform());
    EXPECT_FALSE(picture()->isHidden());
    EXPECT_TRUE(tool->pDummyView()->isHidden());
    EXPECT_FALSE(tool->isAnimating());
    EXPECT_EQ(tool->nRotationSign(), 1);
}

TEST_F(AdjustTool, AcceptingBakesTheTurnAndMovesTheCropWithThePicture) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    picture()->setCropRect(QRectF(0, 0, 100, 100));
    step(tool, kRight);
    tapOn(screen->pBtnMenu());
    settle();
    EXPECT_EQ(picture()->image().size(), QSizeF(852, 640));
    // A right turn maps a rectangle's left edge to width' - y - height, here 852 - 0 - 100 = 752,
    // and its top to the old x, which is 0. The 100 x 100 crop thus moves from the top-left to the
    // top-right corner.
    EXPECT_EQ(picture()->_oCropRect(), QRectF(752, 0, 100, 100));
    EXPECT_EQ(history().originalCropRect(), QRectF(752, 0, 100, 100));
    EXPECT_EQ(history().resultTransform(), Step::rightTurn());
    // The turn is now in the pixels, so the view's transform must be back to the identity, or the
    // picture would appear turned twice.
    EXPECT_EQ(picture()->transform(), QTransform());
    const QImage turned = picture()->image().pixels();
    // The old pixel (5, 5) lands in column 852 - 1 - 5 = 846 of the same row.
    EXPECT_EQ(turned.pixelColor(851 - 5, 5), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(5, 5), QColor(128, 128, 128));
    // The cached crop is the picture's new top-right corner.
    EXPECT_EQ(picture()->_pCropedimage().pixels().pixelColor(95, 5), QColor(Qt::red));
}

TEST_F(AdjustTool, StepsThatCancelOutRecordAnIdentityAndLeaveThePictureAndCropAlone) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    picture()->setCropRect(QRectF(10, 20, 100, 200));
    const QImage before = picture()->image().pixels();
    step(tool, kRight);
    step(tool, kLeft);
    tool->doProcess();
    // A step is recorded even when the turns cancel out, and again below when nothing was done, so
    // each doProcess() call adds one.
    EXPECT_EQ(history().pendingSteps(), 1u);
    EXPECT_EQ(history().workingTransform(), QTransform());
    EXPECT_EQ(picture()->image().pixels(), before);
    EXPECT_EQ(picture()->_oCropRect(), QRectF(10, 20, 100, 200));

    tool->doProcess();  // no step at all
    EXPECT_EQ(history().pendingSteps(), 2u);
    EXPECT_EQ(picture()->image().pixels(), before);
}

TEST_F(AdjustTool, NoCropStaysNoCropThroughATurn) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    step(tool, kRight);
    tool->doProcess();
    // Moved like a real crop, an empty rectangle would end at x = 852 on this picture. It has to
    // stay the null rectangle instead.
    EXPECT_EQ(picture()->_oCropRect(), QRectF());
}

TEST_F(AdjustTool, SwitchingToAnotherToolBakesThePendingSteps) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    step(tool, kFlipH);
    tapTool(ResultViewController::TagFilter);
    EXPECT_EQ(history().pendingSteps(), 1u);
    // FLIP H mirrors top to bottom, so the red block from row 5 is now found in row 851 - 5 = 846.
    EXPECT_EQ(picture()->image().pixels().pixelColor(5, 851 - 5), QColor(Qt::red));
    // Cancelling the next tool drops the step that was not accepted.
    tapOn(screen->pBtnBack());
    settle();
    EXPECT_EQ(history().pendingSteps(), 0u);
    // The block is back at the top left, so the cancel also undid the pixels baked when the tools
    // were switched.
    EXPECT_EQ(picture()->image().pixels().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(AdjustTool, UnknownStepsAreTracedAndIgnored) {
    AdjustViewController* tool = openTool();
    ASSERT_TRUE(tool);
    QStringList lines;
    platform::Trace::setSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    // These two calls bypass the buttons and pass values that stand for no step. Each must leave
    // one trace line, which gives the two counted below.
    tool->setAdjustValue(4);
    tool->showAnimation(tool->pDummyView(), -1);
    platform::Trace::setSink({});
    EXPECT_EQ(lines.filter("Failed Line:").size(), 2);
    EXPECT_EQ(picture()->transform(), QTransform());
    EXPECT_EQ(tool->nFlipSign(), 1);
}

TEST_F(AdjustTool, ButtonsCarryTheirLabelsAndTheImagesOfTheDevice) {
    const struct {
        const char* profile;
        const char* flipVImage;
    } cases[] = {{"phone5", "icon_adjust_fv.png"}, {"pad", "icon_adjust_v_pad.png"}};
    for (const auto& c : cases) {
        useProfile(c.profile);
        // Empties the image cache for each device, so the second round does not start with images
        // loaded in the first.
        platform::BundleImages::clearCache();
        AdjustViewController* tool = openTool();
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->buttonForTag(kRight)->captionLabel()->text(), "RIGHT");
        EXPECT_EQ(tool->buttonForTag(kFlipH)->captionLabel()->text(), "FLIP H");
        EXPECT_TRUE(platform::BundleImages::requestedNames().contains(c.flipVImage)) << c.profile;
    }
}

}  // namespace
