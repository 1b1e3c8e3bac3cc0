#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "capture/MakeViewController.h"
#include "capture/MakeViewDelegate.h"
#include "capture/GalleryItemController.h"
#include "capture/MakeViewMaskEditor.h"
#include "capture/MakeViewMaskPlaceholder.h"
#include "capture/PhotoSelectViewController.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "tests/support/MainQueuePump.h"

namespace {

// Records what the container asks of the editor; can hold back the end of its own threads.
class RecordingMaskEditor : public MakeViewMaskEditor {
public:
    explicit RecordingMaskEditor(QStringList* calls) : calls_(calls) {}
    void set_pSuperViewCont(MakeViewController* container) override {
        this->container = container;
        *calls_ << "container";
    }
    // The three ids are fixed so the draft test can recognise them when they come back through
    // preparePreview().
    QStringList preparePreviewFromPath(const QString& draftPath) override {
        *calls_ << "from " + draftPath;
        return {"1", "2", "3"};
    }
    // Records just whether an array was passed; the buffers in it are not looked at.
    void setBitMapMaskFroDraft(unsigned char* const* masks) override {
        *calls_ << (masks ? "masks" : "no masks");
    }
    void preparePreview(const QStringList& shotIds) override { *calls_ << "prepare " + shotIds.join(","); }
    void showFullSizeImageAnimation() override { *calls_ << "tour"; }
    // Runs the block at once unless a test asked to hold it. A held block is kept in heldBlock,
    // and the test calls it to play the moment when the editor's threads end.
    void whenBackgroundWorkDone(std::function<void()> block) override {
        if (holdBackgroundWork) heldBlock = std::move(block);
        else block();
    }
    MakeViewController* container = nullptr;
    bool holdBackgroundWork = false;
    std::function<void()> heldBlock;

private:
    QStringList* calls_;
};

class RecordingHome : public MakeViewDelegate {
public:
    explicit RecordingHome(QStringList* calls) : calls_(calls) {}
    // The flag is written as a digit: going home gives "dismissed 1", returning to the camera
    // "dismissed 0".
    void childViewDismissed(bool goHome) override { *calls_ << QStringLiteral("dismissed %1").arg(goHome); }

private:
    QStringList* calls_;
};

// A job that runs until the test lets it end.
class HeldJob {
public:
    // Keeps the queue busy: the job blocks its worker until release(), so a test can look at the
    // flow while work is certainly pending.
    explicit HeldJob(MXThreadQueue& queue) {
        queue.putQueue(
            [this] {
                std::unique_lock<std::mutex> lock(mutex_);
                // The condition covers spurious wake-ups and also a release() that comes before
                // the worker has reached the wait.
                released_.wait(lock, [this] { return open_; });
            },
            [](bool) {});
    }
    // Releasing here too keeps a test that stops early from leaving the worker blocked, which
    // would stall the wait for an empty queue in TearDown.
    ~HeldJob() { release(); }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

class MakeView : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        platform::Trace::setSink([this](const std::string& line) {
            // A line may be traced on another thread while the test reads the list in traced(), so
            // both take this lock.
            std::lock_guard<std::mutex> lock(traceMutex_);
            traces << QString::fromStdString(line);
        });
    }
    void TearDown() override {
        // The queue runs empty while the flow still exists, then the flow goes, and the drain
        // handles what its removal posted. The window follows the flow, whose view it holds. The
        // sink is cleared last because it captures this fixture, and teardown may still trace.
        testing_support::pumpUntil([this] { return queue.isEmptyQueue(); });
        flow.reset();
        testing_support::drainMainQueue();
        window.reset();
        platform::Trace::setSink({});
    }
    void useProfile(const char* name) {
        // The profile must be current before the window is made, since the window is built from
        // it.
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
        QSDeviceInfo::resetTabletAnswerForTesting();
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
    }
    MakeViewServices services() {
        MakeViewServices s;
        s.queue = &queue;
        s.startIndicator = [this] { calls << "overlay on"; };
        s.stopIndicator = [this] { calls << "overlay off"; };
        s.showGuide = [this](int step) { calls << QStringLiteral("guide %1").arg(step); };
        s.dismissGuide = [this](bool animated) { calls << QStringLiteral("guide off %1").arg(animated); };
        // Only records the request: the flow is not in a navigation stack here, so nothing removes
        // it and the tests can still inspect it afterwards.
        s.pop = [this](platform::ViewController* screen, platform::TransitionDirection from) {
            EXPECT_EQ(screen, flow.get());
            calls << QStringLiteral("pop %1").arg(from == platform::TransitionDirection::FromBottom ? "bottom" : "other");
        };
        // The assignment both hands the editor to the container and keeps a pointer for the test.
        // The pointer does not own it; makePicker works the same way.
        s.makeMaskEditor = [this] { return editor = new RecordingMaskEditor(&calls); };
        s.makePicker = [this] {
            PhotoSelectServices pickerServices;
            pickerServices.queue = &queue;
            pickerServices.files = &QSFileManager::sharedManager();
            return picker = new PhotoSelectViewController(pickerServices);
        };
        return s;
    }
    MakeViewController* open(int type, const char* profile = "phone5") {
        useProfile(profile);
        // The draft path and the masks are passed for both types, so the type alone decides
        // whether they are used: a fresh flow works in "instance", a draft in "drafts/7".
        flow = std::make_unique<MakeViewController>("MakeViewController", type, "drafts/7", masks, services());
        // Set before the view is first asked for, so the delegate is known by the time the screen
        // loads.
        flow->setDelegate(&home);
        window->view()->addSubview(flow->view());
        return flow.get();
    }
    bool traced(const char* text) {
        std::lock_guard<std::mutex> lock(traceMutex_);
        return !traces.filter(text).isEmpty();
    }
    double height() const { return flow->view()->bounds().height(); }

    // The six entries are null but the array itself is not, so the editor records "masks" for it.
    unsigned char* maskBuffers[6] = {};
    unsigned char* const* masks = maskBuffers;
    MXThreadQueue queue;
    QStringList calls;
    QStringList traces;
    std::mutex traceMutex_;
    RecordingHome home{&calls};
    RecordingMaskEditor* editor = nullptr;
    PhotoSelectViewController* picker = nullptr;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<MakeViewController> flow;
};

TEST_F(MakeView, AFreshFlowShowsThePickerWithTheEditorParkedAboveAndGuideStepFive) {
    open(MakeViewTypeInstance);
    EXPECT_EQ(flow->pDirPath(), "instance");
    EXPECT_EQ(flow->pPhotoSelectContainer()->frame(), QRectF(0, 0, 320, 568));
    // Parked exactly one window height up: on a 568-high phone the editor covers -568 to 0, just
    // out of sight and ready to slide down.
    EXPECT_EQ(flow->pMaskViewContainer()->frame(), QRectF(0, -568, 320, 568));
    EXPECT_EQ(calls, (QStringList{"container", "guide 5"}));
    EXPECT_EQ(editor->container, flow.get());
    EXPECT_EQ(flow->pSelectViewController(), picker);
    EXPECT_EQ(picker->pDelegate(), flow.get());
    EXPECT_EQ(picker->view()->superview(), flow->pPhotoSelectContainer());
    EXPECT_EQ(editor->view()->superview(), flow->pMaskViewContainer());
    EXPECT_EQ(flow->childViewControllers().size(), 2u);
}

TEST_F(MakeView, OnATabletTheContainersFillTheTabletWindow) {
    open(MakeViewTypeInstance, "pad");
    // The same flow on another profile shows that the sizes follow the window and not numbers
    // fixed in the layout.
    EXPECT_EQ(flow->pPhotoSelectContainer()->frame(), QRectF(0, 0, 768, 1024));
    EXPECT_EQ(flow->pMaskViewContainer()->frame(), QRectF(0, -1024, 768, 1024));
}

TEST_F(MakeView, ADraftOpensInTheEditorWithItsMasksRestoredBeforeTheLayers) {
    open(MakeViewTypeDraft);
    EXPECT_EQ(flow->pDirPath(), "drafts/7");
    // The masks must reach the editor before it prepares the shots, and the ids it prepares are
    // those read from the draft folder. No guide step appears, and the overlay is taken away at
    // the end.
    EXPECT_EQ(calls, (QStringList{"container", "from drafts/7", "masks", "prepare 1,2,3", "overlay off"}));
    // The clock has not moved, so the editor is in place from the start and did not slide there.
    // The picker is centred in the window as well, ready for a way back.
    EXPECT_DOUBLE_EQ(flow->pMaskViewContainer()->center().y(), height() / 2);
    EXPECT_DOUBLE_EQ(flow->pPhotoSelectContainer()->center().y(), height() / 2);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->view()->superview(), flow->pPhotoSelectContainer());
}

TEST_F(MakeView, NextWithNothingPendingSlidesTheEditorInAtOnce) {
    open(MakeViewTypeInstance);
    calls.clear();
    flow->onNextClicked_PhotoSelectView({"2", "1"}, nullptr);
    EXPECT_TRUE(traced("PRE-Process Already ended"));
    // The ids keep the order in which they were selected, 2 before 1, and are not sorted.
    EXPECT_EQ(calls, (QStringList{"guide off 1", "prepare 2,1"}));
    // The slide is still under way after 0.3 seconds and finished after 0.3 + 0.31 = 0.61. The
    // tour must wait for its end.
    platform::Clock::shared().advance(0.3);
    EXPECT_FALSE(calls.contains("tour"));
    platform::Clock::shared().advance(0.31);
    EXPECT_DOUBLE_EQ(flow->pMaskViewContainer()->center().y(), height() / 2);
    // The picker leaves downwards by one full height: its centre goes from 284 to 852 on a
    // 568-high view.
    EXPECT_DOUBLE_EQ(flow->pPhotoSelectContainer()->center().y(), 1.5 * height());
    EXPECT_DOUBLE_EQ(flow->pMaskViewContainer()->center().x(), 160);
    EXPECT_EQ(calls.mid(2), (QStringList{"overlay off", "tour"}));
}

TEST_F(MakeView, NextWithAJobPendingWaitsForTheQueueBeforePreparingTheEditor) {
    open(MakeViewTypeInstance);
    calls.clear();
    auto job = std::make_unique<HeldJob>(queue);
    flow->onNextClicked_PhotoSelectView({"1", "2"}, nullptr);
    EXPECT_TRUE(traced("Wait for Queue"));
    // Gives the main queue a chance to run something too early; with the job still held, the
    // guide's dismissal must be the only call.
    testing_support::drainMainQueue(50);
    EXPECT_EQ(calls, QStringList{"guide off 1"});
    job->release();
    ASSERT_TRUE(testing_support::pumpUntil([this] { return calls.contains("prepare 1,2"); }));
    EXPECT_TRUE(traced("PRE-Process just ended"));
}

TEST_F(MakeView, ATooShortListNeverReachesTheEditor) {
    open(MakeViewTypeInstance);
    calls.clear();
    // One id is too few for the editor. The overlay must still come off, or it would stay over the
    // picker, and the editor remains parked with its centre at -284.
    flow->showMaskViewOnThread({"1"});
    EXPECT_EQ(calls, QStringList{"overlay off"});
    EXPECT_DOUBLE_EQ(flow->pMaskViewContainer()->center().y(), -height() / 2);
}

TEST_F(MakeView, EndingTheFlowWaitsForPendingJobsThenTellsHomeAndPopsFromTheBottom) {
    // Both ways out share the same ending and differ in two points: going back also dismisses the
    // guide and reports home with 1, while returning to the camera reports 0.
    const struct {
        bool prev;
        QStringList expected;
    } cases[] = {
        {true, {"guide off 1", "overlay on", "dismissed 1", "pop bottom", "overlay off"}},
        {false, {"overlay on", "dismissed 0", "pop bottom", "overlay off"}},
    };
    for (const auto& c : cases) {
        open(MakeViewTypeInstance);
        calls.clear();
        // A QPointer turns null when its object is deleted, which lets the test see that the
        // picker is really destroyed and not merely detached.
        QPointer<PhotoSelectViewController> shownPicker(picker);
        auto job = std::make_unique<HeldJob>(queue);
        if (c.prev) flow->onPrevClicked_PhotoSelectView(true);
        else flow->onBackToCamera_PhotoSelectView(false);
        testing_support::drainMainQueue(50);
        // While the job is held only the opening calls may be there: guide and overlay for the way
        // back, the overlay alone for the other.
        EXPECT_EQ(calls.size(), c.prev ? 2 : 1);
        job->release();
        ASSERT_TRUE(testing_support::pumpUntil([this] { return calls.contains("overlay off"); }));
        // Home is told before the pop, so it can prepare its state first, and the overlay goes
        // last, when the screens have been removed.
        EXPECT_EQ(calls, c.expected);
        EXPECT_TRUE(flow->childViewControllers().empty());
        EXPECT_EQ(flow->pSelectViewController(), nullptr);
        // Deletion may be posted for later, so the main queue is drained before the pointer is
        // checked.
        testing_support::drainMainQueue();
        EXPECT_FALSE(shownPicker);
        // Ends this case completely, flow before window, because the next round builds a new pair.
        flow.reset();
        window.reset();
    }
}

TEST_F(MakeView, EndingTheFlowAlsoWaitsForTheEditorsOwnThreads) {
    open(MakeViewTypeInstance);
    editor->holdBackgroundWork = true;
    calls.clear();
    flow->onBackToCamera_PhotoSelectView(false);
    // The job queue has nothing to wait for here, so what holds the flow back is the editor's
    // block alone.
    ASSERT_TRUE(testing_support::pumpUntil([this] { return bool(editor->heldBlock); }));
    EXPECT_EQ(calls, QStringList{"overlay on"});
    // Calling the block finishes the ending on the spot; the full list is there without further
    // pumping.
    editor->heldBlock();
    EXPECT_EQ(calls, (QStringList{"overlay on", "dismissed 0", "pop bottom", "overlay off"}));
}

TEST_F(MakeView, WithoutADelegateTheFlowStillRemovesItsScreensAndPops) {
    open(MakeViewTypeInstance);
    // Removed after the flow is built, so only the ending runs without a delegate. The list lacks
    // the "dismissed" entry and is otherwise the usual one.
    flow->setDelegate(nullptr);
    calls.clear();
    flow->onBackToCamera_PhotoSelectView(false);
    ASSERT_TRUE(testing_support::pumpUntil([this] { return calls.contains("overlay off"); }));
    EXPECT_EQ(calls, (QStringList{"overlay on", "pop bottom", "overlay off"}));
    EXPECT_TRUE(flow->childViewControllers().empty());
}

TEST_F(MakeView, TheEditorStandInSlidesBackToThePickerWithTheSameSelection) {
    QSFileManager& files = QSFileManager::sharedManager();
    QDir().mkpath(files.absolutePath("instance/thumb"));
    // The picker finds its photos through these thumbnails, so the files for ids 1 and 2 must
    // exist before the flow creates it.
    for (const char* name : {"instance/thumb/1_t.dat", "instance/thumb/2_t.dat"}) files.saveData(QByteArray("x"), QString(name));
    // Starts from the usual services and replaces just the two factories, so that a placeholder
    // able to ask for the way back takes the editor's place.
    MakeViewServices s = services();
    MakeViewMaskPlaceholder* standIn = nullptr;
    s.makeMaskEditor = [&standIn] { return standIn = new MakeViewMaskPlaceholder(); };
    s.makePicker = [this] {
        PhotoSelectServices pickerServices;
        pickerServices.queue = &queue;
        pickerServices.files = &QSFileManager::sharedManager();
        pickerServices.setPreviewImage = [](const QByteArray&, int) { return true; };
        return picker = new PhotoSelectViewController(pickerServices);
    };
    useProfile("phone5");
    flow = std::make_unique<MakeViewController>("MakeViewController", MakeViewTypeInstance, "instance", nullptr, s);
    window->view()->addSubview(flow->view());
    // Next is pressed only once the picker has loaded, because the selection is looked up in its
    // slots at the end.
    ASSERT_TRUE(testing_support::pumpUntil([this] { return picker->isLoaded(); }));
    flow->onNextClicked_PhotoSelectView({"2", "1"}, nullptr);
    // Slightly more than the slide takes, so the editor is at rest before the way back begins.
    platform::Clock::shared().advance(0.61);
    EXPECT_EQ(standIn->shotIds(), (QStringList{"2", "1"}));
    standIn->backToPicker();
    platform::Clock::shared().advance(0.61);
    EXPECT_DOUBLE_EQ(flow->pPhotoSelectContainer()->center().y(), height() / 2);
    EXPECT_DOUBLE_EQ(flow->pMaskViewContainer()->center().y(), -height() / 2);
    ASSERT_NE(picker->itemInSlot(0), nullptr);
    // Slot 0 holds "2" and slot 1 holds "1": the trip to the editor and back keeps both the
    // selection and its order.
    EXPECT_EQ(picker->itemInSlot(0)->pImagePath(), "2");
    EXPECT_EQ(picker->itemInSlot(1)->pImagePath(), "1");
}

}  // namespace
