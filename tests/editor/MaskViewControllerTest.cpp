/*
 * Runs the mask editor screen in a simulated window over a recording engine and checks its layer
 * strip, brush switch, guides, composing, leaving and draft entry. Most tests call open() for a
 * device and then prepareShots(), which writes numbered shot files and waits for the canvas to
 * load them. Composition is replaced by callbacks that note their input, and a recording container
 * takes what the screen hands on. Much of the work ends later on the main queue, so tests pump it
 * until a result shows.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "capture/MakeViewController.h"
#include "capture/RetakePopupViewController.h"
#include "editor/MaskViewContainer.h"
#include "editor/MXComposeEstimate.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "guides/MXStartupGuide.h"
#include "platform/DeviceProfile.h"
#include "platform/controller/ApplicationState.h"
#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "tests/editor/MaskCanvasFixture.h"
#include "tests/editor/ShotFiles.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSProgressBar.h"
#include "ui/QSShadeButton.h"

#include <atomic>

using namespace mask_test;

namespace {

// The red value tells shots apart: 40 for shot 1, 120 for shot 3. Ids up to 6 fit in a byte; qRgb
// keeps the low 8 bits, so 7 would give 280 - 256 = 24.
void writeShot(const QString& folder, int id) { writeShotFiles(folder, id, qRgb(40 * id, 90, 200)); }

class RecordingContainer : public MaskViewContainer {
public:
    std::vector<QStringList> backs;
    std::vector<platform::Image> composed;
    void maskViewBackConfirmed(const QStringList& ids) override { backs.push_back(ids); }
    void maskViewComposed(const platform::Image& preview) override { composed.push_back(preview); }
};

class MaskEditorScreen : public testing::Test {
protected:
    // The profile has to be current and the remembered tablet answer dropped before the screen is
    // built, as layout and icon names depend on the device. Loops over devices reset the window
    // first, so the old screen is gone before another shares engine and table.
    void open(const char* device) {
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(device));
        QSDeviceInfo::resetTabletAnswerForTesting();
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        screen = new MaskViewController(&engine, &table);
        screen->setMaskViewContainer(&container);
        MaskViewComposer composer;
        composer.doProcess = [this](const QStringList& paths) {
            composedPaths = paths;
            return true;
        };
        composer.makeFilterThumbnails = [this](const platform::Image& sample) { filterSample = sample; };
        screen->setComposer(composer);
        window->setRootViewController(screen);
    }
    void TearDown() override {
        // The window goes first, while everything the screen was built on still exists. The rest
        // are process-wide objects whose values would leak into later tests.
        window.reset();
        MXComposeEstimate::shared().reset();
        QSProgressBar::sharedInstance().set_totalEstimatedTime(QSProgressBar::kDefaultEstimatedTime);
        MXProperty::sharedInstance().setLoadedPhoto(false);
    }

    // Writes shots 1 to count, so id n ends up in slot n - 1. An assertion that fails here ends
    // only this helper, not the calling test.
    void prepareShots(int count) {
        QStringList ids;
        for (int id = 1; id <= count; ++id) {
            writeShot("instance", id);
            ids << QString::number(id);
        }
        screen->preparePreview(ids);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pMaskView()->isLoading(); }));
    }

    // Buttons are nested in cells and bars, so their centre is converted to the window coordinates
    // the touch simulator works in.
    QPointF onScreen(platform::View* v) const { return v->convertPointTo(v->bounds().center(), window->view()); }
    void tap(platform::View* v) { platform::TouchSimulator(*window).tap(onScreen(v)); }

    // The screen is given pointers to engine, table and container, so they are declared before the
    // window and outlive it.
    RecordingEngine engine{64, 80};
    QSMaskBufferTable table;
    RecordingContainer container;
    QStringList composedPaths;
    platform::Image filterSample;
    std::unique_ptr<platform::Window> window;
    // Not owned here: the pointer is stale once the window, or the flow that holds the screen, is
    // gone.
    MaskViewController* screen = nullptr;
};

TEST_F(MaskEditorScreen, LayerCellsSitWhereEachDeviceWantsThem) {
    struct Case {
        const char* device;
        int size;
        std::vector<double> centres;
    };
    // Cells stand one point apart, so centres are 43 apart on the phone (27 + 5 * 43 = 242) and 59
    // on the pad (67 + 5 * 59 = 362). The button inside is inset by 1 on each side.
    const Case cases[] = {{"phone5", 42, {27, 70, 113, 156, 199, 242}}, {"pad", 58, {67, 126, 185, 244, 303, 362}}};
    for (const Case& c : cases) {
        open(c.device);
        screen->view();
        ASSERT_EQ(screen->pButtonArray().size(), 6u);
        for (int i = 0; i < 6; ++i) {
            platform::Button* button = screen->pButtonArray()[i];
            EXPECT_EQ(button->superview()->center().x(), c.centres[i]) << c.device << " cell " << i;
            EXPECT_EQ(button->frame(), QRectF(1, 1, c.size - 2, c.size - 2));
            // 100 marks a cell without a shot; a filled cell carries 200 plus its index.
            EXPECT_EQ(button->tag(), 100);
        }
        window.reset();
    }
}

TEST_F(MaskEditorScreen, PreparingTagsTheShotsLoadsTheCanvasAndSelectsTheFirstEditableLayer) {
    open("phone5");
    prepareShots(2);
    const auto& buttons = screen->pButtonArray();
    EXPECT_EQ(buttons[0]->tag(), 200);
    EXPECT_EQ(buttons[1]->tag(), 201);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(buttons[i]->tag(), 100);
    EXPECT_FALSE(buttons[0]->currentImage().isNull());
    EXPECT_TRUE(buttons[2]->currentImage().isNull());
    EXPECT_EQ(screen->pImageArray(), QStringList({"instance/original/1_o.dat", "instance/original/2_o.dat"}));
    EXPECT_EQ(screen->pMaskView()->imageList(), screen->pImageArray());
    // Layer 0 is the base and takes no edits, so the selection starts at 1 and the marker on the
    // second cell, centred at 70.
    EXPECT_EQ(screen->pMaskView()->canvas().currentIdx(), 1);
    EXPECT_EQ(screen->pScrollMarkerBorder()->center().x(), 70);
    EXPECT_TRUE(QSFileManager::sharedManager().isExitPath("instance/result"));
}

TEST_F(MaskEditorScreen, LayerTapsSwitchTheCanvasAndTheBaseShowsTheNoEditHint) {
    open("phone5");
    prepareShots(2);
    const auto& buttons = screen->pButtonArray();
    tap(buttons[4]);  // no shot there
    EXPECT_EQ(screen->pMaskView()->canvas().currentIdx(), 1);
    EXPECT_TRUE(screen->pGuideNoEdit()->isHidden());

    tap(buttons[0]);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pMaskView()->isLoading(); }));
    EXPECT_EQ(screen->pMaskView()->canvas().currentIdx(), 0);
    EXPECT_FALSE(screen->pGuideNoEdit()->isHidden());
    // The marker slides, so its presentation centre reaches 27 only after a while, whereas
    // center() holds the target at once.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return screen->pScrollMarkerBorder()->presentationCenter().x() == 27; }));

    tap(buttons[1]);
    EXPECT_TRUE(screen->pGuideNoEdit()->isHidden());
    EXPECT_EQ(screen->pScrollMarkerBorder()->center().x(), 70);
}

TEST_F(MaskEditorScreen, GuideStepEightOnlyForAnUnpaintedLayerBeyondTheFirst) {
    MXProperty::sharedInstance().setProperty(2, true);
    open("phone5");
    prepareShots(3);
    MXStartupGuide& guide = MXStartupGuide::sharedInstance();
    guide.showGuide(7);
    ASSERT_EQ(guide.lastGuide(), 7);
    // The guide's overlay covers the strip, so the taps go straight to the handler.
    screen->btnClicked(screen->pButtonArray()[1]);  // layer 1 never asks for step 8
    EXPECT_EQ(guide.lastGuide(), 7);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pMaskView()->isLoading(); }));
    screen->btnClicked(screen->pButtonArray()[2]);
    EXPECT_EQ(guide.lastGuide(), 8);
}

TEST_F(MaskEditorScreen, MarkerBeyondTheShotsMovesWithoutSwitchingTheCanvas) {
    open("phone5");
    prepareShots(2);
    // Index 4 is a valid place for the marker (27 + 4 * 43 = 199) but has no shot behind it, so
    // the canvas stays on slot 1.
    screen->moveMarker(4, false);
    EXPECT_EQ(screen->pScrollMarkerBorder()->center().x(), 199);
    EXPECT_EQ(screen->pMaskView()->canvas().currentIdx(), 1);
}

TEST_F(MaskEditorScreen, BrushToggleFlipsTheCanvasModeAndTheIndicator) {
    for (const char* device : {"phone5", "pad"}) {
        open(device);
        prepareShots(2);
        // Compared as std::string, since == on two char pointers would compare addresses.
        const QString suffix = std::string(device) == "pad" ? "_pad" : "";
        // Brush mode true means painting. The brush has the _b icon while painting and _w while
        // erasing; the eraser's back image shows only while erasing.
        EXPECT_EQ(screen->brushIconName(), "icon_brush_b" + suffix + ".png");
        tap(screen->pBtnToggleBrush());
        EXPECT_FALSE(screen->pMaskView()->getBrushMode());
        EXPECT_EQ(screen->brushIconName(), "icon_brush_w" + suffix + ".png");
        EXPECT_EQ(screen->eraserIconName(), "icon_erash_b" + suffix + ".png");
        EXPECT_FALSE(screen->pImgEraserBack()->isHidden());
        EXPECT_TRUE(screen->pImgBrushBack()->isHidden());
        tap(screen->pBtnToggleBrush());
        EXPECT_TRUE(screen->pMaskView()->getBrushMode());
        EXPECT_TRUE(screen->pImgEraserBack()->isHidden());
        window.reset();
    }
}

TEST_F(MaskEditorScreen, NextComposesTheShotsWithTheLastStrokeAndOpensTheResult) {
    open("phone5");
    // Shot 1 is not picked, yet its thumbnail makes the filter samples.
    writeShot("instance", 1);
    writeShot("instance", 2);
    writeShot("instance", 3);
    // Slots follow the picked list, not the ids: shot 2 becomes slot 0 and shot 3 slot 1, the
    // layer the stroke below lands on.
    screen->preparePreview({"2", "3"});
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pMaskView()->isLoading(); }));
    platform::TouchSimulator finger(*window);
    finger.press({100, 200});
    finger.moveTo({160, 200});
    finger.release({160, 200});
    tap(screen->pBtnNext());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !container.composed.empty(); }));
    EXPECT_EQ(composedPaths, QStringList({"instance/original/2_o.dat", "instance/original/3_o.dat"}));
    EXPECT_EQ(filterSample.pixels().size(), QSize(128, 128));
    EXPECT_FALSE(screen->isObservingApplicationState());
    ASSERT_FALSE(engine.pushes().empty());
    EXPECT_EQ(engine.pushes().back().slot, 1);  // the stroke reached the engine before composing
    EXPECT_TRUE(screen->pMaskView()->imageView()->image().isNull());
}

// The overlay's bar runs at this machine's pace: first from the shots' pixels at the measured
// rate, then from what the last composition took (here decided by a fake clock that each fake
// composition moves on), scaled by the pixels of the shots at hand.
TEST_F(MaskEditorScreen, NextPacesTheProgressBarByTheLastCompositionHere) {
    // The clock is stored in a shared object, so the lambda owns a share of the value and stays
    // valid after the test body ends. The value is atomic so that reading it and moving it on may
    // happen on different threads.
    auto now = std::make_shared<std::atomic<double>>(0.0);
    MXComposeEstimate::shared().setClock([now] { return now->load(); });
    open("phone5");
    MaskViewComposer composer;
    composer.doProcess = [now](const QStringList& paths) {
        now->store(now->load() + 0.125 * paths.size());
        return true;
    };
    composer.makeFilterThumbnails = [](const platform::Image&) {};
    screen->setComposer(composer);
    prepareShots(2);
    const long long twoShots = 2LL * 128 * 160;
    EXPECT_EQ(MXComposeEstimate::pixelsOf(screen->pImageArray()), twoShots);
    // Worked out before the first run, as each composition changes the estimate. Run 0 uses the
    // measured rate, run 1 the 2 * 0.125 = 0.25 seconds that run 0 took for the same pixels.
    const double expectedSeconds[] = {MXComposeEstimate::shared().secondsFor(twoShots), 0.25};
    for (size_t run = 0; run < std::size(expectedSeconds); ++run) {
        tap(screen->pBtnNext());
        EXPECT_DOUBLE_EQ(QSProgressBar::sharedInstance()._totalEstimatedTime(), expectedSeconds[run]) << run;
        // The bar heads for 99 and stops short of 100, which is reached only when the composition
        // has come back.
        EXPECT_EQ(QSProgressBar::sharedInstance().targetProgress(), 99);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return container.composed.size() == run + 1; }));
        EXPECT_EQ(QSProgressBar::sharedInstance().getCurrentProgress(), 100);
    }
    // Three shots of the same size: half as long again.
    prepareShots(3);
    tap(screen->pBtnNext());
    EXPECT_DOUBLE_EQ(QSProgressBar::sharedInstance()._totalEstimatedTime(), 0.375);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return container.composed.size() == 3; }));
}

TEST(MXComposeEstimateRate, MeasuredRateScalesWithThePixelsWithinBounds) {
    MXComposeEstimate estimate;
    // 6 x 4032 x 3024 is about 73 megapixels and lies between the bounds; 0.04 megapixels and 0
    // are raised to the shortest time, and 100,000 megapixels are cut to the longest. These are
    // checked before any run is recorded, while the built-in rate still applies.
    const std::pair<long long, double> cases[] = {
        {6LL * 4032 * 3024, 6 * 4032 * 3024 * MXComposeEstimate::kMeasuredSecondsPerMegapixel / 1e6},
        {2LL * 128 * 160, MXComposeEstimate::kShortest},
        {0, MXComposeEstimate::kShortest},
        {100LL * 1000 * 1000 * 1000, MXComposeEstimate::kLongest},
    };
    for (const auto& [pixels, seconds] : cases) EXPECT_DOUBLE_EQ(estimate.secondsFor(pixels), seconds) << pixels;
    // Then the quickest of the last three runs: a slower one now and then does not slow the bar,
    // three slow ones in a row do.
    const std::pair<double, double> runs[] = {
        {0.5, 2.0},  // seconds the run took for a megapixel, then the estimate for four
        {1.0, 2.0},
        {0, 2.0},  // a composition that took no measurable time teaches nothing
        {0.75, 2.0},
        {1.0, 3.0},
        {1.0, 3.0},
        {0.25, 1.0},
    };
    // After 0.5, 1.0 and 0.75 the quickest is 0.5, so four megapixels take 2.0. The next 1.0
    // pushes 0.5 out and leaves 0.75, hence 3.0. The zero takes no place among the three; if it
    // did, 0.5 would have dropped out one run sooner.
    for (const auto& [took, fourMegapixels] : runs) {
        estimate.record(1000 * 1000, took);
        EXPECT_DOUBLE_EQ(estimate.secondsFor(4 * 1000 * 1000), fourMegapixels) << took;
    }
}

TEST_F(MaskEditorScreen, ConfirmedBackEmptiesTheStripAndHandsTheSelectionBack) {
    open("phone5");
    prepareShots(3);
    // Switches to erasing first, so the later check proves that leaving sets the painting mode
    // again.
    tap(screen->pBtnToggleBrush());
    tap(screen->pBtnBack());
    RetakePopupViewController* popup = screen->backPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->eType(), 3);
    screen->onRightButtonClicked(popup);
    ASSERT_EQ(container.backs.size(), 1u);
    EXPECT_EQ(container.backs[0], QStringList({"1", "2", "3"}));
    for (platform::Button* button : screen->pButtonArray()) {
        EXPECT_EQ(button->tag(), 100);
        EXPECT_TRUE(button->currentImage().isNull());
    }
    EXPECT_TRUE(screen->pMaskView()->getBrushMode());
    EXPECT_TRUE(screen->pImageArray().isEmpty());
}

TEST_F(MaskEditorScreen, PreviewShowsWhileThePreviewButtonIsHeld) {
    open("phone5");
    prepareShots(2);
    platform::TouchSimulator finger(*window);
    const QPointF button = onScreen(screen->pBtnPreview());
    finger.press(button);
    EXPECT_FALSE(screen->pPreviewView()->isHidden());
    EXPECT_FALSE(screen->pPreviewView()->image().isNull());
    finger.release(button);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return screen->pPreviewView()->isHidden(); }));
    EXPECT_TRUE(screen->pPreviewView()->image().isNull());
}

TEST_F(MaskEditorScreen, PaintingHidesTheMenusAndLiftingBringsThemBack) {
    open("phone5");
    prepareShots(2);
    platform::TouchSimulator finger(*window);
    finger.press({100, 200});
    finger.moveTo({150, 200});
    EXPECT_TRUE(screen->pTopView()->isHidden());
    EXPECT_TRUE(screen->pBtnPreview()->isHidden());
    finger.release({150, 200});
    EXPECT_FALSE(screen->pTopView()->isHidden());
    EXPECT_FALSE(screen->pBtnPreview()->isHidden());
}

TEST_F(MaskEditorScreen, FirstShowTourEndsCentredWithTheMenusAndGuideStepSix) {
    MXProperty::sharedInstance().setProperty(2, true);
    open("phone5");
    prepareShots(2);
    screen->showFullSizeImageAnimation();
    EXPECT_TRUE(screen->pTopView()->isHidden());
    // Guide 6 comes at the end of the tour, so waiting for it also waits for the scrolling to
    // finish.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return MXStartupGuide::sharedInstance().lastGuide() == 6; }));
    EXPECT_FALSE(screen->pTopView()->isHidden());
    QSMaskView* canvas = screen->pMaskView();
    const QSizeF content = canvas->contentSize();
    const QSizeF frame = canvas->frame().size();
    // Centred means half the surplus on each axis: content 400 wide in a 320 frame would be
    // scrolled by 40. An axis without surplus stays at 0 instead of going negative.
    EXPECT_EQ(canvas->contentOffset(), QPointF(std::max(0.0, (content.width() - frame.width()) / 2),
                                               std::max(0.0, (content.height() - frame.height()) / 2)));
}

TEST_F(MaskEditorScreen, PreviewHintGrowsInAfterTheTourAndATouchOnTheScreenSendsItAway) {
    MXProperty::sharedInstance().setProperty(2, true);
    open("phone5");
    prepareShots(2);
    screen->showFullSizeImageAnimation();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return MXStartupGuide::sharedInstance().lastGuide() == 6; }));
    platform::View* hint = screen->pPreviewGuideView();
    EXPECT_FALSE(hint->isHidden());
    // m11 is the horizontal scale; 1.0 means the hint has grown to full size.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return hint->presentationTransform().m11() == 1.0; }));
    MXStartupGuide::sharedInstance().dismissGuide(false);  // its overlay would take the touch
    testing_support::drainMainQueue();
    platform::TouchSimulator(*window).tap({190, 548});  // the bar between its controls
    ASSERT_TRUE(testing_support::pumpUntil([&] { return hint->isHidden(); }));
    EXPECT_EQ(hint->alpha(), 0);
}

TEST_F(MaskEditorScreen, ClosedBackKeepsEverything) {
    open("phone5");
    prepareShots(2);
    tap(screen->pBtnBack());
    ASSERT_NE(screen->backPopup(), nullptr);
    screen->onLeftButtonClicked(screen->backPopup());
    EXPECT_TRUE(container.backs.empty());
    EXPECT_EQ(screen->pButtonArray()[1]->tag(), 201);
    EXPECT_EQ(screen->backPopup(), nullptr);
}

TEST_F(MaskEditorScreen, LibraryShotsTurnAutoFitOffAndStoreIt) {
    MXProperty::sharedInstance().setProperty(9, true);
    // Set before open(), because the screen reacts to loaded photos while it is being built.
    // TearDown clears the flag again.
    MXProperty::sharedInstance().setLoadedPhoto(true);
    open("phone5");
    screen->view();
    EXPECT_FALSE(screen->pBtnSettingAutoFit()->isSelected());
    EXPECT_FALSE(screen->pBtnAutoFit()->isSelected());
    EXPECT_FALSE(MXProperty::sharedInstance().autoFitOnOff());
}

TEST_F(MaskEditorScreen, SwitchFlipsOnlyWhenItsJobHasFinished) {
    MXProperty::sharedInstance().setProperty(8, true);
    open("phone5");
    prepareShots(2);
    ASSERT_TRUE(screen->pBtnBlur()->isSelected());
    // Counted before the tap, because the finished job pushes both slots again and so adds at
    // least 2.
    const size_t pushesBefore = engine.pushes().size();
    tap(screen->pBtnBlur());
    EXPECT_TRUE(screen->pBtnBlur()->isSelected());  // the job has not come back yet
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pBtnBlur()->isSelected(); }));
    EXPECT_FALSE(screen->pBtnSettingAutoBlur()->isSelected());
    EXPECT_FALSE(MXProperty::sharedInstance().blurOnOff());
    // The switch can flip before the pushes have arrived, so the canvas is brought to rest before
    // they are counted.
    screen->pMaskView()->canvas().waitUntilIdle();
    testing_support::drainMainQueue();
    EXPECT_GE(engine.pushes().size(), pushesBefore + 2);  // every slot pushed again
}

TEST_F(MaskEditorScreen, BackgroundDropsThePhotoAndForegroundBringsItBack) {
    open("phone5");
    prepareShots(2);
    auto& state = platform::ApplicationState::shared();
    ASSERT_FALSE(screen->pMaskView()->imageView()->image().isNull());
    state.set(platform::ApplicationState::State::Background);
    // The photo is dropped within this call, while the return to the foreground reloads it later;
    // hence the pump below.
    EXPECT_TRUE(screen->pMaskView()->imageView()->image().isNull());
    state.set(platform::ApplicationState::State::Active);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pMaskView()->imageView()->image().isNull(); }));
}

TEST_F(MaskEditorScreen, DraftEntryCopiesOnlyCompleteNumberedShots) {
    open("phone5");
    struct Case {
        std::vector<int> shots;
        bool strayFile;
        QStringList expected;
    };
    // A file without a number is skipped, but a gap in the numbering rejects the whole draft: 1
    // and 3 without 2 give an empty list.
    const Case cases[] = {{{1, 2, 3}, false, {"1", "2", "3"}},
                          {{1, 2}, true, {"1", "2"}},
                          {{1, 3}, false, {}}};
    int draft = 0;
    for (const Case& c : cases) {
        // A new folder per case keeps the shots of one from completing the next.
        const QString folder = QString("draft/20260101/%1").arg(++draft);
        for (int id : c.shots) writeShot(folder, id);
        if (c.strayFile) QSFileManager::sharedManager().saveData("x", folder + "/thumb/notes.txt");
        EXPECT_EQ(screen->preparePreviewFromPath(folder), c.expected) << folder.toStdString();
    }
}

TEST_F(MaskEditorScreen, InsideTheMakeFlowADraftOpensInTheEditorAndBackSlidesThePickerIn) {
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone5"));
    QSDeviceInfo::resetTabletAnswerForTesting();
    window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
    window->makeKey();
    writeShot("drafts/7", 1);
    writeShot("drafts/7", 2);
    MakeViewServices services = MakeViewServices::standard();
    // The factory makes the flow build its editor on the fixture's engine and table, and keeps the
    // pointer for the checks. It has run by the time the flow's view exists.
    services.makeMaskEditor = [this] { return screen = new MaskViewController(&engine, &table); };
    services.pop = [](platform::ViewController*, platform::TransitionDirection) {};
    unsigned char* noMasks[6] = {};
    auto flow = std::make_unique<MakeViewController>("MakeViewController", MakeViewTypeDraft, "drafts/7", noMasks, services);
    window->view()->addSubview(flow->view());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return screen->pImageArray().size() == 2; }));
    EXPECT_EQ(screen->pArrImagePaths(), QStringList({"1", "2"}));
    EXPECT_EQ(screen->pButtonArray()[1]->tag(), 201);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->pMaskView()->isLoading(); }));

    tap(screen->pBtnBack());
    ASSERT_NE(screen->backPopup(), nullptr);
    screen->onRightButtonClicked(screen->backPopup());
    const double height = flow->view()->bounds().height();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return screen->pImageArray().isEmpty(); }));
    // The editor's container ends one full height above its place, centred at -height / 2, and the
    // picker takes the middle of the screen.
    EXPECT_EQ(flow->pMaskViewContainer()->center().y(), -height / 2);
    EXPECT_EQ(flow->pPhotoSelectContainer()->center().y(), height / 2);
    // The flow goes before the fixture's engine, table and window, which its editor uses.
    flow.reset();
}

}  // namespace
