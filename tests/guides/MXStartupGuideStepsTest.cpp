/*
 * Opens each step of the startup guide on four devices and checks its pieces against the layout
 * rules. show() opens a step and lets its animations settle, and the tests then read frames, texts
 * and pointers from the view tree. Expected positions are worked out from the window size and the
 * margin m(), so one test body serves phones and tablet. A further test draws every step and
 * compares pixels. The final test needs no window and looks at how a label takes its font and line
 * count from the text and locale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/LocaleManager.h"
#include "guides/MXMaskGuideView.h"
#include "guides/MXStartupGuide.h"
#include "guides/MXStartupGuideSteps.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/TextBlock.h"
#include "tests/guides/GuideFitChecks.h"
#include "tests/guides/GuideScreenFixture.h"
#include "ui/QSLabel.h"
#include "ui/QSTriangle.h"

namespace {

// The parameter is the device name handed to useDevice().
class MXStartupGuideStepsTest : public testing_support::GuideScreenFixture,
                                public ::testing::WithParamInterface<const char*> {
protected:
    // Replaces the base SetUp, which would choose phone5. The guide is built from the settings
    // object that useDevice() creates, so it has to come second.
    void SetUp() override {
        useDevice(GetParam());
        guide = std::make_unique<MXStartupGuide>(*settings, [](int, const QString&) {});
    }
    // The guide goes before the window its views sit in.
    void TearDown() override {
        guide.reset();
        GuideScreenFixture::TearDown();
    }

    // The guide property is switched on before each call, so a step can be shown whatever an
    // earlier one stored. The queue is drained before the clock moves, so that animations started
    // from queued work get the full second.
    MXTouchToCloseView* show(int step) {
        settings->setProperty(PROPERTY_GUIDE, true);
        guide->showGuide(step);
        testing_support::drainMainQueue(5);
        advance(1.0);  // every piece has popped in and settled
        return guide->currentGuideView();
    }

    bool isPad() const { return QString(GetParam()) == "pad"; }
    // The margin kept from the screen's edges: 30 points on the tablet, 12 on phones.
    double m() const { return isPad() ? 30 : 12; }

    // Looks at direct children alone, in subview order, so indices into the result follow the
    // order in which pieces were added. Pieces deeper down need a second call on their container.
    template <typename T>
    static std::vector<T*> piecesOf(platform::View* view) {
        std::vector<T*> found;
        for (platform::View* subview : view->subviews()) {
            if (auto* typed = qobject_cast<T*>(subview)) found.push_back(typed);
        }
        return found;
    }

    // Gives the first pointer, or null when the view has none.
    static QSTriangle* pointerOf(platform::View* view) {
        const auto pointers = piecesOf<QSTriangle>(view);
        return pointers.empty() ? nullptr : pointers.front();
    }

    // The box the rule gives (text size and 12 points round it), or, where that is wider than
    // the screen less its margins, that width with the text wrapped inside and the height grown.
    QSizeF expectedBoxSize(const QString& text, const platform::Font& font) const {
        // The 24 is 12 points on either side, in both directions.
        const QSizeF natural = QSLabel::sizeOfString(text, font) + QSizeF(24, 24);
        // On a screen 320 points wide with a margin of 12, the room is 296 and the text wraps at
        // 272.
        const double room = width() - 2 * m();
        if (natural.width() <= room) return natural;
        const QSizeF wrapped = platform::TextBlock(text, font, room - 24, 0).size();
        // The wrapped height gets a fifth extra, rounded down, before the padding: 50 becomes 60,
        // and the box 84. The natural height is the lower limit, so a wrapped box is never flatter
        // than an unwrapped one.
        return QSizeF(room, std::max(natural.height(), std::floor(wrapped.height() * 1.2) + 24));
    }

    void expectBox(platform::Label* box, int textId) const {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), LocaleManager::stringByLocale(textId));
        EXPECT_EQ(box->bounds().size(), expectedBoxSize(box->text(), box->font())) << textId;
        EXPECT_EQ(box->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.7));
        EXPECT_EQ(box->textColor(), QColor(Qt::white));
    }

    std::unique_ptr<MXStartupGuide> guide;
};

TEST_P(MXStartupGuideStepsTest, WelcomeHasOkOnThePanelAndSkipNearTheBottom) {
    MXTouchToCloseView* base = show(0);
    const auto panels = piecesOf<platform::View>(base);
    ASSERT_EQ(base->subviews().size(), 2u);
    platform::View* panel = base->subviews()[0];
    // The panel is 200 high and its bottom edge lies on the middle of the screen.
    EXPECT_EQ(panel->frame(), QRectF(0, height() / 2 - 200, width(), 200));
    const auto labels = piecesOf<platform::Label>(panel);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->frame(), QRectF(0, 0, width(), 60));
    EXPECT_EQ(labels[0]->font().pointSize(), isPad() ? 23 : 21);
    EXPECT_EQ(labels[0]->text(), LocaleManager::stringByLocale(3344));
    EXPECT_EQ(labels[1]->center(), QPointF(width() / 2, 90));
    EXPECT_EQ(labels[1]->text(), LocaleManager::stringByLocale(3345));
    const auto panelButtons = piecesOf<platform::Button>(panel);
    ASSERT_EQ(panelButtons.size(), 1u);
    EXPECT_EQ(panelButtons[0]->currentTitle(), "OK");
    EXPECT_EQ(panelButtons[0]->frame(), QRectF(width() / 2 - 70, 140, 140, 40));
    EXPECT_EQ(panelButtons[0]->backgroundColor(), QColor::fromRgbF(0.976, 0.675, 0.016));
    auto* skip = qobject_cast<platform::Button*>(base->subviews()[1]);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->currentTitle(), "SKIP");
    // On the tablet the shutter lies where the phone's SKIP goes: there it sits under the panel.
    const double skipY = isPad() ? height() / 2 + 60 : height() - 170;
    // The frame is derived from a centre, so half of the 45-point height is taken off. On the
    // tablet the top lands 37.5 points below the panel's bottom edge.
    EXPECT_EQ(skip->frame(), QRectF(width() / 2 - 50, skipY - 22.5, 100, 45));
}

TEST_P(MXStartupGuideStepsTest, ShotStepsShowTheirTextNearTheTop) {
    // Steps 1, 2 and 3 use the consecutive text ids 3346, 3347 and 3348.
    for (int step : {1, 2, 3}) {
        MXTouchToCloseView* base = show(step);
        ASSERT_EQ(base->subviews().size(), 1u);
        auto* box = qobject_cast<platform::Label*>(base->subviews()[0]);
        expectBox(box, 3345 + step);
        EXPECT_EQ(box->center(), QPointF(width() / 2, 120));
    }
}

TEST_P(MXStartupGuideStepsTest, DoneHintPointsDownAtTheDoneButton) {
    MXTouchToCloseView* base = show(4);
    ASSERT_EQ(base->subviews().size(), 1u);
    platform::View* container = base->subviews()[0];
    auto* box = piecesOf<platform::Label>(container).front();
    expectBox(box, 3349);
    const QSizeF b = box->bounds().size();
    // The container is larger than the box to make room for the pointer, which hangs 70 points
    // below it.
    EXPECT_EQ(container->bounds().size(), QSizeF(b.width() + 24, b.height() + 70));
    // The box ends 5 points short of the container's right edge, which leaves 19 of the 24 spare
    // points on its left.
    EXPECT_EQ(box->center(), QPointF(container->bounds().width() - b.width() / 2 - 5, b.height() / 2));
    QSTriangle* pointer = pointerOf(container);
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->direction());
    // The pointer starts at the box's bottom edge and reaches the container's. For a box 200 wide
    // it spans 188 to 208, inside a container of 224.
    EXPECT_EQ(pointer->frame(), QRectF(0.94 * b.width(), b.height(), 20, 70));
    const double cw = container->bounds().width();
    if (isPad()) {
        // The right edge stays 20 points from the screen's. Half the container's height is half
        // the box plus 35, so its bottom comes out at height() - 56.
        EXPECT_EQ(container->center(), QPointF(width() - cw / 2 - 20, height() - 86 - b.height() / 2 - 5));
    } else {
        // The same sum puts the container's bottom at height() - 88 on phone5 and height() - 78 on
        // the other phones.
        const double d = QString(GetParam()) == "phone5" ? 96 : 86;
        EXPECT_EQ(container->center(), QPointF(width() / 2, height() - d - b.height() / 2 - 27));
    }
}

TEST_P(MXStartupGuideStepsTest, PickerStepNamesTheDevicesPhotoCount) {
    MXTouchToCloseView* base = show(5);
    auto* box = qobject_cast<platform::Label*>(base->subviews().front());
    expectBox(box, 3351);
    // The number in the text depends on the device, so the comparison with the localized string is
    // backed by a look for the digit itself.
    EXPECT_TRUE(box->text().contains(isPad() ? "8" : "6")) << box->text().toStdString();
    EXPECT_EQ(box->center(), QPointF(width() / 2, height() / 2));
}

TEST_P(MXStartupGuideStepsTest, DrawingStepsHoldTheDemonstration) {
    struct Case {
        int step;
        QSizeF container;
        QPointF demoCenter;
    };
    // The phone container takes a fixed share of the screen height: a height of 480 gives 285. The
    // tablet uses 400 instead.
    const double phoneHeight = 0.59375 * height();
    const Case cases[] = {
        {6, QSizeF(260, isPad() ? 400 : phoneHeight), QPointF(130, (isPad() ? 400 : phoneHeight) / 2)},
        {8, QSizeF(240, 270), QPointF(120, 165)},
    };
    for (const Case& c : cases) {
        MXTouchToCloseView* base = show(c.step);
        ASSERT_EQ(base->subviews().size(), 1u);
        platform::View* container = base->subviews()[0];
        EXPECT_EQ(container->bounds().size(), c.container) << c.step;
        EXPECT_EQ(container->center(), QPointF(width() / 2, height() / 2));
        EXPECT_EQ(container->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.7));
        // The step's base view carries the demonstration as its user data, while in the view tree
        // it is a child of the container. Both routes must lead to the same object.
        auto* demo = qobject_cast<MXMaskGuideView*>(base->userData());
        ASSERT_NE(demo, nullptr);
        EXPECT_EQ(demo->superview(), container);
        EXPECT_EQ(demo->center(), c.demoCenter);
        EXPECT_TRUE(demo->isAnimating());
        const auto labels = piecesOf<platform::Label>(container);
        if (c.step == 8) {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0]->text(), LocaleManager::stringByLocale(3355));
            EXPECT_EQ(labels[0]->center(), QPointF(120, 40));
        } else {
            ASSERT_EQ(labels.size(), 2u);
            // Each label's centre lies its own height away from the container's edge, which leaves
            // a gap of half that height above the first and below the second.
            EXPECT_EQ(labels[0]->center(), QPointF(130, labels[0]->bounds().height()));
            EXPECT_EQ(labels[1]->center(), QPointF(130, c.container.height() - labels[1]->bounds().height()));
            EXPECT_EQ(labels[1]->text(), LocaleManager::stringByLocale(3353));
        }
    }
}

TEST_P(MXStartupGuideStepsTest, LayerStepsPointDownAtTheControls) {
    struct Case {
        int step;
        int textId;
        double pointerHeight;
    };
    // Steps 7 and 10 share their text and pointer height, and differ in where the pointer sits
    // and, on the tablet, where the box does.
    for (const Case& c : {Case{7, 3354, 70}, Case{9, 3356, 30}, Case{10, 3354, 70}}) {
        MXTouchToCloseView* base = show(c.step);
        auto* box = qobject_cast<platform::Label*>(base->subviews().front());
        expectBox(box, c.textId);
        const QSizeF b = box->bounds().size();
        QSTriangle* pointer = pointerOf(box);
        ASSERT_NE(pointer, nullptr);
        EXPECT_FALSE(pointer->direction());
        // A pointer 20 wide is centred by starting 10 left of the middle. In step 10 it covers the
        // stretch from 40 to 20 points before the box's right edge.
        const double pointerX = c.step == 10 ? b.width() - 40 : b.width() / 2 - 10;
        EXPECT_EQ(pointer->frame(), QRectF(pointerX, b.height(), 20, c.pointerHeight)) << c.step;
        QPointF expected(width() / 2, height() - 156);
        if (c.step == 9) expected.setY(height() - (isPad() ? 190 : 165));
        // On the tablet the step 10 box moves right until its edge is one margin from the
        // screen's.
        if (c.step == 10 && isPad()) expected.setX(width() - m() - b.width() / 2);
        EXPECT_EQ(box->center(), expected) << c.step;
    }
}

TEST_P(MXStartupGuideStepsTest, ResultStepPointsAtMenuAndToolsAndEndsTheGuide) {
    MXTouchToCloseView* base = show(11);
    const auto boxes = piecesOf<platform::Label>(base);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->text(), LocaleManager::stringByLocale(3358));
    EXPECT_EQ(boxes[0]->bounds().size(), QSizeF(140, 50));
    // Half the box is 70 by 25, so its right edge is one margin from the screen's. Its top is at
    // 58 on phones (12 + 46) and 89 on the tablet (30 + 59).
    EXPECT_EQ(boxes[0]->center(), QPointF(width() - 70 - m(), 25 + m() + (isPad() ? 59 : 46)));
    ASSERT_NE(pointerOf(boxes[0]), nullptr);
    EXPECT_TRUE(pointerOf(boxes[0])->direction());
    // The negative y places the pointer above the box, ending at its top edge.
    EXPECT_EQ(pointerOf(boxes[0])->frame(), QRectF(110, -40, 20, 40));
    EXPECT_EQ(boxes[1]->text(), LocaleManager::stringByLocale(3359));
    const QSizeF d = expectedBoxSize(boxes[1]->text(), boxes[1]->font());
    // Text that fits the room gives a fixed height of 90. Text that had to wrap can make the box
    // taller, but not lower.
    EXPECT_EQ(boxes[1]->bounds().height(), d.width() < width() - 2 * m() ? 90 : std::max(90.0, d.height()));
    EXPECT_EQ(boxes[1]->center(), QPointF(width() / 2, height() / 2));
    // The box is at least 60 high, and any growth goes upwards. Its bottom stays at height() - 79
    // on phones and height() - 117 on the tablet.
    const double g = boxes[2]->bounds().height();
    EXPECT_GE(g, 60);
    // A grown box keeps its bottom edge, and so its pointer, where the rule puts them.
    EXPECT_EQ(boxes[2]->frame().bottom(), height() - (isPad() ? 87 : 67) - 30 - m() + 30);
    EXPECT_EQ(boxes[2]->center().x(), width() / 2);
    ASSERT_NE(pointerOf(boxes[2]), nullptr);
    EXPECT_FALSE(pointerOf(boxes[2])->direction());
    EXPECT_EQ(pointerOf(boxes[2])->frame(), QRectF(boxes[2]->bounds().width() - 40, g, 20, 40));
    // Read from the defaults themselves rather than through the settings object, which shows that
    // the value reached the store. Showing step 11 is enough to write it.
    EXPECT_EQ(defaults->getInt("PROPERTY_KEY_GUIDE"), 2);
}

// Does not use show(), whose full second would carry the box past the part of the animation
// checked here.
TEST_P(MXStartupGuideStepsTest, PiecesPopAfterTheirDelay) {
    settings->setProperty(PROPERTY_GUIDE, true);
    guide->showGuide(5);
    testing_support::drainMainQueue(5);
    platform::View* box = guide->currentGuideView()->subviews().front();
    // The pop begins after 0.3 seconds, and 0.15 further on the box is larger than its final size.
    // At 0.75 seconds it has settled back to exactly 1.
    advance(0.3 + 0.15);
    const double swelling = box->presentationTransform().m11();
    EXPECT_GT(swelling, 1.0);
    EXPECT_LT(swelling, 1.1);
    advance(0.3);
    EXPECT_DOUBLE_EQ(box->presentationTransform().m11(), 1.0);
}

// Each step drawn on a grey screen: every box, label and pointer lies inside the screen, no
// line of text is cut (the box shows as many text pixels as the text drawn whole), and every
// pointer is drawn (its middle is darker than the screen).
TEST_P(MXStartupGuideStepsTest, EveryStepFitsTheScreenWithItsTextWholeAndItsPointersDrawn) {
    // The grey suits both pixel checks. At 128 it is below the 200 that counts as text, and above
    // the 40 under which a pointer's darkness is not compared, so a pointer's middle must come out
    // darker than 64.
    window->view()->setBackgroundColor(QColor(128, 128, 128));
    const double scale = platform::DeviceProfile::current().scale;
    for (int step = 0; step <= 11; ++step) {
        MXTouchToCloseView* base = show(step);
        ASSERT_NE(base, nullptr) << step;
        // Stops the hand and trail where they are before the step is drawn.
        if (auto* demo = qobject_cast<MXMaskGuideView*>(base->userData())) demo->animateGuide(false);
        const QImage shot = window->renderImage();
        // Hiding the base gives the same screen without the guide, for the pointers to be compared
        // with. It is shown again before its pieces are measured.
        base->setHidden(true);
        const QImage behind = window->renderImage();
        base->setHidden(false);
        const testing_support::GuidePieces pieces = testing_support::GuidePieces::of(base);
        ASSERT_FALSE(pieces.labels.empty()) << step;
        pieces.expectFit(*window, shot, behind, scale, "step " + std::to_string(step));
        // The step's views are dismissed and their deferred deletions run before the next step
        // opens.
        guide->dismissGuide(false);
        settleDeletions();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MXStartupGuideStepsTest, ::testing::Values("phone", "phone-retina", "phone5", "pad"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "phone-retina" becomes "phoneretina".
                             return QString(info.param).remove('-').toStdString();
                         });

// The labels have no parent here, so the test deletes them itself.
TEST(MXStartupGuideStepsText, PlainLabelCountsItsLines) {
    QSLabel* label = MXStartupGuideSteps::makeGuideBox(3352);
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->textColor(), QColor(Qt::white));
    EXPECT_EQ(label->backgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(label->font().name(), "DINEngschriftStd");
    delete label;
    // The default locale is global to the process and is read when a label is made, so it is set
    // before the second label and put back at the end for later tests. Under Korean the label
    // takes the system font at 16 points instead of the named one.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    label = MXStartupGuideSteps::makeGuideBox(3355);
    EXPECT_EQ(label->font().name(), platform::Font::kSystemName);
    EXPECT_EQ(label->font().pointSize(), 16);
    EXPECT_EQ(label->numberOfLines(), 1);
    delete label;
    QLocale::setDefault(QLocale::system());
}

}  // namespace
