/*
 * Drives the picker with taps and checks the grid, the engine's record and the delegate. A tap
 * changes the selection at once, while the shot loads run on the queue, so engine calls are
 * compared only after a wait. Grid positions and slots count from 0, but shot ids come from file
 * names that start at 1, so without gaps item 0 is shot "1". Labels and popup slides are read
 * after the stepped clock has been advanced, and the engine's gate is closed where a load must
 * still be pending.
 */
#include "tests/capture/PhotoSelectFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "capture/GalleryItemState.h"
#include "capture/RetakePopupViewController.h"
#include "platform/Trace.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSShadeButton.h"

namespace {

using PhotoSelect = PhotoSelectFixture;

// Compares pixels with the bundled icon, so the result does not depend on the two being the same
// image object.
bool markerFilled(platform::ImageView* marker) {
    return marker->image().pixels() == platform::BundleImages::named("icon_select_on.png").pixels();
}

TEST_F(PhotoSelect, TheGridHoldsEveryThumbnailAndAPlusCellBelowTheShotLimit) {
    // The limit lies between 26 and 27 thumbnails: 26 make 27 items with the plus cell, 27 make 27
    // items without it, and 29 are still all shown.
    const struct {
        int thumbnails;
        int items;
        bool plusCell;
    } cases[] = {{0, 1, true}, {26, 27, true}, {27, 27, false}, {29, 29, false}};
    // Carried across the cases, so each adds only the files it lacks: 0, 26, 1 and 2 of them. The
    // rows must therefore stay in rising order of thumbnails.
    int written = 0;
    for (const auto& c : cases) {
        for (; written < c.thumbnails; ++written) writeShot(written + 1, "x");
        showPicker();
        ASSERT_EQ(picker->gallery()->itemCount(), c.items) << c.thumbnails;
        GalleryItemController* last = item(c.items - 1);
        EXPECT_EQ(last->eState() == GalleryItemStatePlus, c.plusCell) << c.thumbnails;
        if (c.plusCell) {
            EXPECT_EQ(last->nIdx(), -1);
            EXPECT_TRUE(last->pImagePath().isEmpty());
        }
        if (c.thumbnails > 0) {
            EXPECT_EQ(item(0)->pImagePath(), "1");
            EXPECT_FALSE(item(0)->pImage().isNull());
        }
    }
}

TEST_F(PhotoSelect, OnATabletTheGridTakesTheWindowBelowTheBarInFourColumns) {
    useProfile("pad");
    writeShots(5);
    showPicker();
    EXPECT_EQ(picker->view()->frame(), QRectF(0, 0, 768, 1024));
    const double barHeight = picker->pNavigationView()->frame().height();
    EXPECT_EQ(picker->gallery()->view()->frame(), QRectF(0, 0, 768, 1024 - barHeight));
    // Item 4 starts the second row, 9 below the first, while item 3 still shares the first row
    // with item 0. Together they pin the grid to four columns.
    EXPECT_DOUBLE_EQ(item(4)->view()->frame().y(), item(0)->view()->frame().bottom() + 9);
    EXPECT_DOUBLE_EQ(item(3)->view()->frame().y(), item(0)->view()->frame().y());
    EXPECT_EQ(picker->slotCount(), 6);
}

TEST_F(PhotoSelect, ShotIdsComeFromTheThumbnailNamesSoAMissingThumbnailShiftsNothing) {
    writeShot(1, "shot-1");
    writeShot(2, "shot-2");
    writeShot(4, "shot-4");
    showPicker();
    // Three thumbnails and the plus cell. Position 2 holds id "4", so the load has to read shot
    // file 4 and not one worked out from the position.
    ASSERT_EQ(picker->gallery()->itemCount(), 4);
    EXPECT_EQ(item(2)->pImagePath(), "4");
    EXPECT_EQ(item(2)->nIdx(), 2);
    std::mutex traceMutex;
    QStringList traces;
    // Loads trace from their own threads, so the list needs a lock.
    platform::Trace::setSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(traceMutex);
        traces << QString::fromStdString(line);
    });
    tapItems({2});
    ASSERT_TRUE(waitForQueue());
    // The sink refers to locals of this test, so it is removed before they go, and before the list
    // is read without the lock.
    platform::Trace::setSink({});
    EXPECT_EQ(engine.calls(), QStringList{"set 0 shot-4"});
    EXPECT_FALSE(traces.filter("file Name [instance/original/4_o.dat] idx[0] ").isEmpty()) << traces.join("\n").toStdString();
    EXPECT_FALSE(traces.filter("[idx:0]finished [1]").isEmpty());
}

TEST_F(PhotoSelect, PicksFillTheLowestFreeSlotAndNextNeedsTwo) {
    writeShots(5);
    showPicker();
    EXPECT_FALSE(picker->pNextBtn()->isEnabled());
    tapItems({0});
    EXPECT_FALSE(picker->pNextBtn()->isEnabled());
    tapItems({1, 2});
    EXPECT_TRUE(picker->pNextBtn()->isEnabled());
    tapItems({1});  // unpick the one shown "2"
    EXPECT_EQ(item(1)->eState(), GalleryItemStateSelectable);
    platform::Clock::shared().advance(0.3);
    // A label shows the slot plus one. The pick in slot 2 keeps its "3" when slot 1 empties; later
    // picks do not move down.
    EXPECT_EQ(item(2)->pIndicatorText()->text(), "3");
    EXPECT_FALSE(markerFilled(picker->pStackList()[1]));
    tapItems({4});
    EXPECT_EQ(item(4)->eState(), GalleryItemStateSelected);
    EXPECT_EQ(picker->getIdexFromStack(item(4)), 1);
    platform::Clock::shared().advance(0.3);
    EXPECT_EQ(item(4)->pIndicatorText()->text(), "2");
    EXPECT_TRUE(markerFilled(picker->pStackList()[1]));
    // Unpicks both, which leaves only item 4 in slot 1, one short of what Next needs.
    tapItems({0, 2});
    EXPECT_FALSE(picker->pNextBtn()->isEnabled());
    ASSERT_TRUE(waitForQueue());
    // Slot 1 was picked twice, first with shot 2 and then with shot 5. Only the last load matters,
    // since it decides what the engine holds.
    const QStringList slotOne = engine.calls().filter("set 1 ");
    ASSERT_FALSE(slotOne.isEmpty());
    EXPECT_EQ(slotOne.last(), "set 1 shot-5");
}

TEST_F(PhotoSelect, FillingTheLastSlotDisablesTheRestUntilAnUnpick) {
    writeShots(8);
    showPicker();
    // Six taps fill slots 0 to 5. Items 6 and 7 are the shots left over and item 8 is the plus
    // cell, which is not disabled with them.
    tapItems({0, 1, 2, 3, 4, 5});
    EXPECT_FALSE(picker->canPushStack());
    EXPECT_EQ(item(6)->eState(), GalleryItemStateDisabled);
    EXPECT_EQ(item(8)->eState(), GalleryItemStatePlus);
    tapItems({6});
    EXPECT_EQ(item(6)->eState(), GalleryItemStateDisabled);
    EXPECT_EQ(picker->getCountFromStack(), 6);
    // One freed slot makes all the disabled shots selectable again, not just one of them.
    tapItems({3});
    EXPECT_EQ(item(6)->eState(), GalleryItemStateSelectable);
    EXPECT_EQ(item(7)->eState(), GalleryItemStateSelectable);
}

TEST_F(PhotoSelect, NextFreesTheEmptySlotsAndAlignsOnlyAfterEveryLoadAndThenHandsOverTheIds) {
    writeShots(4);
    showPicker();
    engine.closeGate();
    tapItems({0, 1, 2, 3, 2});  // slots 0, 1 and 3 filled, 2 empty
    tapOn(picker->pNextBtn());
    EXPECT_EQ(indicatorStarts, 1);
    // Next has started the indicator, but the loads are still held. A warp is recorded without
    // passing the gate, so its absence here shows that the picker itself is waiting.
    testing_support::drainMainQueue(50);
    EXPECT_FALSE(engine.calls().contains("warp"));
    EXPECT_TRUE(delegate.nextLists.empty());
    engine.openGate();
    ASSERT_TRUE(testing_support::pumpUntil([this] { return !delegate.nextLists.empty(); }));
    // The ids follow slot order and skip the gap: slots 0, 1 and 3 give "1", "2" and "4".
    EXPECT_EQ(delegate.nextLists[0], (QStringList{"1", "2", "4"}));
    EXPECT_TRUE(delegate.coverWasNull);
    const QStringList calls = engine.calls();
    ASSERT_EQ(calls.size(), 8) << calls.join(", ").toStdString();
    // Slots 2, 4 and 5 are the ones of the six without a pick. They are freed before the warp. The
    // four entries ahead of them are not compared, because loads run side by side and may finish
    // in a different order.
    EXPECT_EQ(calls.mid(4), (QStringList{"remove 2", "remove 4", "remove 5", "warp"}));
    EXPECT_EQ(indicatorStops, 0);  // the container takes the overlay down
}

TEST_F(PhotoSelect, WithoutADelegateNextAndThePlusCellDoNothing) {
    writeShots(2);
    showPicker();
    // Has to follow showPicker(), which sets the delegate. Item 2 is the plus cell here, and the
    // two picks are enough for Next, so the missing delegate is what stops both.
    picker->set_pDelegate(nullptr);
    tapItems({0, 1, 2});
    tapOn(picker->pNextBtn());
    ASSERT_TRUE(waitForQueue());
    // Gives late work a chance to run; otherwise the checks for things that must not happen could
    // pass too early.
    testing_support::drainMainQueue(50);
    EXPECT_EQ(indicatorStarts, 0);
    EXPECT_FALSE(engine.calls().contains("warp"));
}

TEST_F(PhotoSelect, ThePlusCellGoesBackToTheCameraKeepingTheShots) {
    writeShots(2);
    showPicker();
    tapItems({2});
    // The false is goHome: the picker asks for the camera without going home.
    EXPECT_EQ(delegate.backToCamera, std::vector<bool>{false});
}

TEST_F(PhotoSelect, AnUnreadableShotIsUnpickedAndReportedAndNeverAligned) {
    writeShots(2);
    writeShot(3, "bad");
    writeShot(4, QByteArray());  // no shot file at all
    showPicker();
    // Shots 1, 3 and 4. Shot 3 reaches the engine and is refused there, while shot 4 has no file
    // to read; both must end the same way.
    tapItems({0, 2, 3});
    ASSERT_TRUE(waitForQueue());
    // The reports come back through the main queue; a loaded machine may need more than one pass.
    ASSERT_TRUE(testing_support::pumpUntil([this] { return unreadable.size() >= 2; }));
    testing_support::drainMainQueue();
    // The loads run side by side, so the two reports may come in either order.
    QStringList reported = unreadable;
    reported.sort();
    EXPECT_EQ(reported, (QStringList{"3", "4"}));
    EXPECT_EQ(item(2)->eState(), GalleryItemStateSelectable);
    EXPECT_EQ(item(3)->eState(), GalleryItemStateSelectable);
    EXPECT_EQ(picker->getCountFromStack(), 1);
    EXPECT_FALSE(picker->pNextBtn()->isEnabled());
    // Shot 2 brings the count back to two. The list handed over then holds neither of the failed
    // ids.
    tapItems({1});
    tapOn(picker->pNextBtn());
    ASSERT_TRUE(testing_support::pumpUntil([this] { return !delegate.nextLists.empty(); }));
    EXPECT_EQ(delegate.nextLists[0], (QStringList{"1", "2"}));
}

TEST_F(PhotoSelect, NextGivesUpWhenLoadsFailedBelowTwoShots) {
    writeShots(1);
    writeShot(2, "bad");
    showPicker();
    // With the loads held, both picks still count when Next is tapped. If the failure came in
    // first, Next would be disabled and the tap would not get as far as giving up.
    engine.closeGate();
    tapItems({0, 1});
    tapOn(picker->pNextBtn());
    engine.openGate();
    ASSERT_TRUE(waitForQueue());
    testing_support::drainMainQueue(50);
    EXPECT_TRUE(delegate.nextLists.empty());
    EXPECT_FALSE(engine.calls().contains("warp"));
    EXPECT_EQ(indicatorStarts, 1);
    // On this road the picker stops the indicator itself, unlike after a successful Next.
    EXPECT_EQ(indicatorStops, 1);
}

TEST_F(PhotoSelect, QuickRepicksOfOneSlotLeaveTheLastPickInTheEngine) {
    writeShots(3);
    showPicker();
    engine.closeGate();
    tapItems({0});
    // Shot 1 has to be inside the engine before the repicks, so that its load can no longer be
    // dropped.
    ASSERT_TRUE(testing_support::pumpUntil([this] { return engine.entered() == 1; }));
    tapItems({0, 1, 1, 2});  // B and then C into slot 0 while A's load is still running
    engine.openGate();
    ASSERT_TRUE(waitForQueue());
    // Shot 2 was replaced before its load began, so it never reaches the engine. Shot 3 comes
    // after shot 1, and replaced loads are not reported as unreadable.
    EXPECT_EQ(engine.calls(), (QStringList{"set 0 shot-1", "set 0 shot-3"}));
    EXPECT_TRUE(unreadable.isEmpty());
}

TEST_F(PhotoSelect, AHandedBackListRebuildsTheSelectionInItsOrder) {
    writeShots(4);
    showPicker();
    picker->reOrderImagesFromPath({"3", "1"});
    EXPECT_EQ(picker->itemInSlot(0), item(2));
    EXPECT_EQ(picker->itemInSlot(1), item(0));
    EXPECT_EQ(item(2)->eState(), GalleryItemStateSelected);
    EXPECT_TRUE(picker->pNextBtn()->isEnabled());
    platform::Clock::shared().advance(0.3);
    EXPECT_EQ(item(2)->pIndicatorText()->text(), "1");
    EXPECT_EQ(item(0)->pIndicatorText()->text(), "2");
    ASSERT_TRUE(waitForQueue());
    const QStringList calls = engine.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0], "reset");
    // The reset comes first, but the two loads run side by side and are accepted in either order.
    EXPECT_TRUE(calls.mid(1).contains("set 0 shot-3"));
    EXPECT_TRUE(calls.mid(1).contains("set 1 shot-1"));
}

TEST_F(PhotoSelect, ASingleHandedBackIdKeepsNextAsItWas) {
    writeShots(3);
    showPicker();
    // No thumbnail has the id "9", so it is passed over and one pick remains.
    picker->reOrderImagesFromPath({"2", "9"});
    EXPECT_EQ(picker->getCountFromStack(), 1);
    EXPECT_FALSE(picker->pNextBtn()->isEnabled());
}

TEST_F(PhotoSelect, AnOverLongHandedBackListStopsAtTheLastSlot) {
    writeShots(8);
    showPicker();
    picker->reOrderImagesFromPath({"1", "2", "3", "4", "5", "6", "7", "8"});
    EXPECT_EQ(picker->getCountFromStack(), 6);
    // Unlike six taps, a list that fills the slots leaves the remaining shots selectable.
    EXPECT_EQ(item(6)->eState(), GalleryItemStateSelectable);
    EXPECT_EQ(item(7)->eState(), GalleryItemStateSelectable);
    ASSERT_TRUE(waitForQueue());
    for (const QString& call : engine.calls()) {
        if (!call.startsWith("set")) continue;
        // The slot is the second word: "set 5 shot-6" gives 5.
        const int slot = call.section(' ', 1, 1).toInt();
        EXPECT_TRUE(slot >= 0 && slot < 6) << call.toStdString();
    }
}

TEST_F(PhotoSelect, AListHandedBackWhileThumbnailsLoadIsAppliedOnceTheyAreIn) {
    writeShots(3);
    // Does not wait, so the list can arrive before there are items to match it with; the picker
    // has to keep it until then.
    showPicker(false);
    picker->reOrderImagesFromPath({"2", "3"});
    ASSERT_TRUE(testing_support::pumpUntil([this] { return picker->isLoaded(); }));
    EXPECT_EQ(picker->itemInSlot(0), item(1));
    EXPECT_EQ(picker->itemInSlot(1), item(2));
    EXPECT_TRUE(picker->pNextBtn()->isEnabled());
}

TEST_F(PhotoSelect, ConfirmingPrevGoesHomeAndTakesThePopupDownAtOnce) {
    writeShots(2);
    showPicker();
    tapOn(picker->pPrevBtn());
    // A QPointer turns null when its object is deleted, which lets the test check the deletion
    // itself and not just the removal from the window.
    QPointer<RetakePopupViewController> popup = picker->pRetakePopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->eType(), 1);
    EXPECT_EQ(popup->parentViewController(), picker.get());
    // The slide has to end before the tap, because tapOn() aims at where the button is now.
    platform::Clock::shared().advance(0.3);
    EXPECT_EQ(popup->view()->center(), QPointF(160, 284));
    tapOn(popup->pCheckBtn());
    EXPECT_EQ(delegate.prev, std::vector<bool>{true});
    EXPECT_EQ(popup->view()->superview(), nullptr);
    // The popup is deleted through a deferred event, which is sent by hand here. Until then it is
    // still alive, so its view could be checked above without moving the clock.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
    EXPECT_EQ(picker->pRetakePopup(), nullptr);
}

TEST_F(PhotoSelect, CancellingPrevSlidesThePopupDownAndRemovesIt) {
    writeShots(2);
    showPicker();
    tapOn(picker->pPrevBtn());
    platform::Clock::shared().advance(0.3);
    QPointer<RetakePopupViewController> popup = picker->pRetakePopup();
    ASSERT_TRUE(popup);
    tapOn(popup->pCancelBtn());
    // Halfway down the popup must still be in the window; 0.35 seconds after the tap the slide is
    // over and it must be gone.
    platform::Clock::shared().advance(0.15);
    EXPECT_NE(popup->view()->superview(), nullptr);
    platform::Clock::shared().advance(0.2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(delegate.prev.empty());
}

}  // namespace
