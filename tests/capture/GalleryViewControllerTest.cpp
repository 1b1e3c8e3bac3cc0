/*
 * Checks the gallery grid and its cells: column layout, the look of each state, the indicator's
 * pop animation, taps against drags, and look-up by index. Each test starts with the grid's view
 * inside a key window of the phone profile. The shared clock is stepped, so an animation moves on
 * only when the test advances it. Tests that look at positions call setSize(), add the cells and
 * then call arrangeItems(), in that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "capture/GalleryItemController.h"
#include "capture/GalleryItemState.h"
#include "capture/GalleryViewController.h"
#include "capture/GalleryViewControllerDelegate.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/view/TouchSimulator.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "platform/view/ScrollView.h"
#include "platform/view/Window.h"
#include "ui/QSLabel.h"

namespace {

class RecordingGridDelegate : public GalleryViewControllerDelegate {
public:
    // Keeps the cells in the order they were reported, so a test can check how many taps arrived
    // as well as which cell each was for.
    void onItemSelected_GalleryViewController(GalleryItemController* item) override { tapped.push_back(item); }
    std::vector<GalleryItemController*> tapped;
};

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        useProfile("phone5");
    }
    void TearDown() override {
        grid.reset();
        window.reset();
    }
    // May also be called in the middle of a test, which drops the grid from SetUp() along with its
    // window. The profile and the tablet answer are changed before the new window and grid are
    // made, because the grid has to be built for the new device.
    void useProfile(const char* name) {
        grid.reset();
        window.reset();
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
        QSDeviceInfo::resetTabletAnswerForTesting();
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        grid = std::make_unique<GalleryViewController>();
        window->view()->addSubview(grid->view());
    }
    // Indices count from 0 but image paths from 1: three cells get indices 0, 1, 2 and paths "1",
    // "2", "3". Gives the last cell added, or null for a count of 0. The tests do not delete the
    // cells they hand to the grid.
    GalleryItemController* addCells(int count) {
        GalleryItemController* last = nullptr;
        for (int i = 0; i < count; ++i) {
            last = new GalleryItemController();
            last->setNIdx(i);
            last->setPImagePath(QString::number(i + 1));
            grid->addItem(last);
        }
        return last;
    }
    void tapOn(platform::View* view) {
        // The simulator works on the window, so the middle of the view is converted from the
        // view's own coordinates first.
        const QPointF at = view->convertPointTo(view->bounds().center(), window->view());
        platform::TouchSimulator(*window).tap(at);
    }
    static bool shows(platform::ImageView* view, const char* name) {
        // An empty name stands for "no image". Otherwise pixels are compared, so two separate
        // images with the same content count as equal.
        if (!*name) return view->image().isNull();
        return view->image().pixels() == platform::BundleImages::named(name).pixels();
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<GalleryViewController> grid;
};

TEST_F(Gallery, CellsSitInCentredColumnsWithEqualMarginsOnEachDevice) {
    const struct {
        const char* profile;
        double width, cell, gap;
        int columns;
    } cases[] = {{"phone5", 320, 104, 2, 3}, {"pad", 768, 180, 9, 4}};
    for (const auto& c : cases) {
        useProfile(c.profile);
        grid->setSize(QRectF(0, 0, c.width, 400));
        addCells(7);
        grid->arrangeItems();
        // What the columns and the gaps between them leave over is split between the two sides.
        // Phone: 3 * 104 + 2 * 2 = 316, margin (320 - 316) / 2 = 2. Pad: 4 * 180 + 3 * 9 = 747,
        // margin (768 - 747) / 2 = 10.5.
        const double margin = (c.width - (c.cell * c.columns + c.gap * (c.columns - 1))) / 2;
        for (int i = 0; i < 7; ++i) {
            const QRectF frame = grid->getGalleryItemByIdx(i)->view()->frame();
            // The remainder gives the column and the whole-number division the row. On the pad,
            // cell 6 is in column 2 of row 1, so x = 10.5 + 2 * 189 = 388.5 and y = 10.5 + 189 =
            // 199.5.
            EXPECT_DOUBLE_EQ(frame.x(), margin + (i % c.columns) * (c.cell + c.gap)) << c.profile << i;
            EXPECT_DOUBLE_EQ(frame.y(), margin + (i / c.columns) * (c.cell + c.gap)) << c.profile << i;
            EXPECT_DOUBLE_EQ(frame.width(), c.cell);
        }
        const double lastBottom = grid->getGalleryItemByIdx(6)->view()->frame().bottom();
        // Cell 6 is in the last row on both devices, so its bottom edge plus one margin closes the
        // content. On the pad that is 379.5 + 10.5 = 390.
        EXPECT_DOUBLE_EQ(grid->pScrollContainer()->frame().height(), margin + lastBottom) << c.profile;
        EXPECT_EQ(grid->pScrollView()->contentSize(), grid->pScrollContainer()->frame().size());
    }
}

TEST_F(Gallery, PhoneGridOf320PointsPutsTheFifthCellAt108AndSevenCellsMake320PointsOfContent) {
    grid->setSize(QRectF(0, 0, 320, 400));
    addCells(7);
    grid->arrangeItems();
    EXPECT_EQ(grid->getGalleryItemByIdx(4)->view()->frame().topLeft(), QPointF(108, 108));
    // Seven cells in three columns fill three rows: the last one ends at 2 + 2 * 106 + 104 = 318,
    // and the bottom margin of 2 makes 320.
    EXPECT_DOUBLE_EQ(grid->pScrollView()->contentSize().height(), 320);
}

TEST_F(Gallery, ArrangingNoCellsLeavesTheContentAlone) {
    const QRectF before = grid->pScrollContainer()->frame();
    grid->arrangeItems();
    EXPECT_EQ(grid->pScrollContainer()->frame(), before);
}

TEST_F(Gallery, EachStateShowsItsIndicatorBorderShadeTextAndPlusImage) {
    const struct {
        int state;
        const char* indicator;
        double border;
        QColor borderColor;
        bool shade;
        const char* text;
        bool plus;
    } cases[] = {
        {GalleryItemStateSelected, "btn_select__on.png", 2, QColor(249, 172, 4), true, "3", false},
        {GalleryItemStateSelectable, "btn_select_off.png", 1, Qt::black, false, "", false},
        {GalleryItemStateDisabled, "", 1, Qt::black, false, "", false},
        {GalleryItemStatePlus, "", 1, Qt::black, false, "", true},
    };
    GalleryItemController* cell = addCells(1);
    for (const auto& c : cases) {
        // False applies the look at once, with no pop to step through. The same cell runs through
        // all the rows, so each row also shows that the look before it was cleared. "3" is passed
        // every time, yet only the selected state displays it.
        cell->setState(c.state, "3", false);
        EXPECT_EQ(cell->eState(), c.state);
        EXPECT_TRUE(shows(cell->pIndicator(), c.indicator)) << c.state;
        EXPECT_DOUBLE_EQ(cell->pImageView()->borderWidth(), c.border) << c.state;
        EXPECT_EQ(cell->pImageView()->borderColor(), c.borderColor) << c.state;
        EXPECT_EQ(!cell->pShade()->isHidden(), c.shade) << c.state;
        EXPECT_EQ(cell->pIndicatorText()->text(), c.text) << c.state;
        EXPECT_EQ(!cell->pPlusImage()->isHidden(), c.plus) << c.state;
    }
}

TEST_F(Gallery, AStateChangePopsTheIndicatorDownThenUpAndBackAndShowsTheLookAtTheSmallestPoint) {
    GalleryItemController* cell = addCells(1);
    auto& clock = platform::Clock::shared();
    cell->setState(GalleryItemStateSelected, "2");
    EXPECT_FALSE(cell->pShade()->isHidden());  // the shade changes at once
    // transform() already holds the end value of the running step, although the clock has not
    // moved. The image is still the old one, since it changes when this step ends.
    EXPECT_DOUBLE_EQ(cell->pIndicator()->transform().m11(), GalleryItemController::kPopSmallScale);
    EXPECT_TRUE(shows(cell->pIndicator(), "btn_select_off.png"));
    // Each of the three steps lasts 0.1 seconds: down to the small scale, up to the large one,
    // then back to 1.
    clock.advance(0.1);
    EXPECT_TRUE(shows(cell->pIndicator(), "btn_select__on.png"));
    EXPECT_EQ(cell->pIndicatorText()->text(), "2");
    EXPECT_DOUBLE_EQ(cell->pIndicatorText()->transform().m11(), GalleryItemController::kPopLargeScale);
    clock.advance(0.1);
    EXPECT_DOUBLE_EQ(cell->pIndicator()->transform().m11(), 1.0);
    clock.advance(0.1);
    EXPECT_TRUE(cell->pIndicator()->transform().isIdentity());
}

TEST_F(Gallery, ASelectedCellIsDrawnWithTheOrangeBorderAndTheShadeOverItsThumbnail) {
    GalleryItemController* cell = addCells(1);
    QImage thumbnail(52, 52, QImage::Format_RGB32);
    thumbnail.fill(QColor(240, 240, 240));
    cell->pImageView()->setImage(platform::Image(thumbnail));
    const QPoint border(0, 50), middle(30, 70);
    cell->setState(GalleryItemStateSelectable, QString(), false);
    // At a scale of 1.0 a point is one pixel, so the two positions above can be used as pixel
    // positions.
    QImage shown = cell->view()->snapshot(1.0);
    EXPECT_EQ(QColor(shown.pixel(border)), QColor(Qt::black));
    const int plainLightness = QColor(shown.pixel(middle)).lightness();
    cell->setState(GalleryItemStateSelected, "1", false);
    shown = cell->view()->snapshot(1.0);
    EXPECT_EQ(QColor(shown.pixel(border)), QColor(249, 172, 4));
    EXPECT_LT(QColor(shown.pixel(middle)).lightness(), plainLightness - 40);
}

TEST_F(Gallery, AChangeDuringAPopCancelsItSoTheLookEndsAtTheNewState) {
    GalleryItemController* cell = addCells(1);
    auto& clock = platform::Clock::shared();
    cell->setState(GalleryItemStateSelected, "1");
    // Half way through the first step, before the selected image and text are put in. If the first
    // pop were left running, its later steps could still bring them in over the new state.
    clock.advance(0.05);
    cell->setState(GalleryItemStateSelectable, QString());
    // Longer than a whole pop of 0.3 seconds, so anything left of either pop has had time to run.
    clock.advance(1.0);
    EXPECT_TRUE(shows(cell->pIndicator(), "btn_select_off.png"));
    EXPECT_EQ(cell->pIndicatorText()->text(), "");
    EXPECT_TRUE(cell->pShade()->isHidden());
    EXPECT_DOUBLE_EQ(cell->pImageView()->borderWidth(), 1);
    EXPECT_TRUE(cell->pIndicator()->transform().isIdentity());
}

TEST_F(Gallery, AStateSetBeforeTheViewExistsIsShownWithoutItsTextWhenTheViewLoads) {
    auto* cell = new GalleryItemController();
    // The state survives until the view is there, but the text "4" does not, and no pop is played
    // although none was declined here.
    cell->setState(GalleryItemStateSelected, "4");
    grid->addItem(cell);
    EXPECT_EQ(cell->eState(), GalleryItemStateSelected);
    EXPECT_TRUE(shows(cell->pIndicator(), "btn_select__on.png"));
    EXPECT_EQ(cell->pIndicatorText()->text(), "");
    EXPECT_TRUE(cell->pIndicator()->transform().isIdentity());
}

TEST_F(Gallery, StatesWithoutALookAreOnlyStored) {
    GalleryItemController* cell = addCells(1);
    cell->setState(GalleryItemStateSelected, "1", false);
    // None of these has a look. The state is stored without a range check, while the text stays at
    // "1" instead of taking the "9".
    for (int state : {2, 5, -1}) {
        cell->setState(state, "9", false);
        EXPECT_EQ(cell->eState(), state);
        EXPECT_EQ(cell->pIndicatorText()->text(), "1");
    }
}

TEST_F(Gallery, ATapOnACellReachesTheGridsDelegate) {
    RecordingGridDelegate delegate;
    grid->setPDelegate(&delegate);
    grid->setSize(QRectF(0, 0, 320, 518));
    addCells(5);
    grid->arrangeItems();
    tapOn(grid->getGalleryItemByIdx(4)->view());
    ASSERT_EQ(delegate.tapped.size(), 1u);
    EXPECT_EQ(delegate.tapped[0], grid->getGalleryItemByIdx(4));
}

TEST_F(Gallery, ADragThatStartsOnACellScrollsTheGridWithoutTappingTheCell) {
    RecordingGridDelegate delegate;
    grid->setPDelegate(&delegate);
    grid->setSize(QRectF(0, 0, 320, 518));
    // 27 cells make nine rows, 2 + 8 * 106 + 104 + 2 = 956 points of content in a view 518 high,
    // which leaves 438 points to scroll.
    addCells(27);
    grid->arrangeItems();
    const QPointF start = grid->getGalleryItemByIdx(7)->view()->convertPointTo(QPointF(52, 52), window->view());
    platform::TouchSimulator finger(*window);
    finger.press(start);
    // Ten moves of 15 points, one every 16 milliseconds, add up to the 150 points at which the
    // finger is lifted.
    for (int step = 1; step <= 10; ++step) {
        platform::Clock::shared().advance(0.016);
        finger.moveTo(start - QPointF(0, 15 * step));
    }
    finger.release(start - QPointF(0, 150));
    // Asks for more than 100 of the 150 points, so the content need not follow the finger exactly.
    EXPECT_GT(grid->pScrollView()->contentOffset().y(), 100);
    EXPECT_TRUE(delegate.tapped.empty());
}

TEST_F(Gallery, EnablingSwitchesOnlySelectableAndDisabledCells) {
    addCells(4);
    // Cells 0 and 3 go to disabled and come back, while the selected cell 1 and the plus cell 2
    // must keep their state both times.
    const int initial[] = {GalleryItemStateSelectable, GalleryItemStateSelected, GalleryItemStatePlus,
                           GalleryItemStateSelectable};
    for (int i = 0; i < 4; ++i) grid->getGalleryItemByIdx(i)->setState(initial[i], "1", false);
    grid->setEnableItems(false);
    const int disabled[] = {GalleryItemStateDisabled, GalleryItemStateSelected, GalleryItemStatePlus,
                            GalleryItemStateDisabled};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->getGalleryItemByIdx(i)->eState(), disabled[i]) << i;
    grid->setEnableItems(true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->getGalleryItemByIdx(i)->eState(), initial[i]) << i;
}

TEST_F(Gallery, LookUpOutsideTheCellsGivesNone) {
    addCells(3);
    EXPECT_EQ(grid->getGalleryItemByIdx(-1), nullptr);
    EXPECT_EQ(grid->getGalleryItemByIdx(3), nullptr);
    EXPECT_NE(grid->getGalleryItemByIdx(2), nullptr);
}

TEST_F(Gallery, ColumnHeightsAnswerTheFirstLowestAndHighest) {
    EXPECT_EQ(grid->getLowestColumIdx(), 0);
    grid->resetColHeight(0);
    EXPECT_TRUE(grid->colHeights().empty());
    grid->resetColHeight(3);
    EXPECT_EQ(grid->colHeights(), (std::vector<double>{0, 0, 0}));
    // With all the heights equal, the first column is the answer for lowest and highest alike.
    EXPECT_EQ(grid->getLowestColumIdx(), 0);
    EXPECT_EQ(grid->getHighestColumIdx(), 0);
}

}  // namespace
