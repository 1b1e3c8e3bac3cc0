/*
 * Brings up the app's screens one by one on four device profiles and checks that the controls
 * within reach draw something and that their captions fit. A table of cases gives each screen a
 * name and a function that shows it; the parameterised test picks a case by index, runs it on the
 * fixture and hands the window to lookFaults. The fixture's helpers mount a controller, run the
 * test clock until nothing moves, and supply sample shots and pictures. Singletons outlive a test,
 * so teardown empties and resets them for the next case. A second test reads the same table to
 * prove that the interface files in the resources are covered.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>

#include "capture/MakeViewController.h"
#include "capture/PhotoSelectViewController.h"
#include "capture/QSPickerViewController.h"
#include "capture/RetakePopupViewController.h"
#include "capture/ViewController.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "editor/ResultViewController.h"
#include "engine/MXCore.h"
#include "engine/MXEditHistroy.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "guides/DraftViewController.h"
#include "guides/MoreAppsViewController.h"
#include "guides/MoreViewController.h"
#include "guides/SettingViewController.h"
#include "guides/Tutorial_GuideViewController.h"
#include "guides/WhatsNewView.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/JpegCodec.h"
#include "platform/SampleScene.h"
#include "platform/anim/Animator.h"
#include "platform/controller/AlertController.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/print/PrintOrderComponent.h"
#include "platform/print/PrintScreen.h"
#include "platform/view/View.h"
#include "share/ResultMenuViewController.h"
#include "share/ShareViewController.h"
#include "tests/app/ScreenLookCheck.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSShadeButton.h"
#include "ui/QSTransitionController.h"

namespace {

using testing_support::describe;
using testing_support::lookFaults;

constexpr int kGuideProperty = 2;

// How a screen is brought up as the user meets it; returns once it is shown and still.
struct ScreenCase {
    // The first word is the name of the interface file and the rest is a label: the coverage test
    // cuts at the first space, so "MaskViewController settings" still counts for
    // MaskViewController. The name also goes into the test's name and the picture's file name.
    const char* name;
    // Interface files this screen shows besides its own (its parts and children).
    std::vector<const char*> alsoShows;
    // Naming the class here also declares it, since the fixture is defined further down. The
    // function must leave the screen still, because the window is judged as soon as it returns.
    std::function<void(class ScreenLooks&)> show;
};

// The parameter is an index into cases() and the name of a device profile. cases() has to be
// public, because the instantiation and the coverage test call it from outside the fixture.
class ScreenLooks : public testing_support::ScreenFixture,
                    public ::testing::WithParamInterface<std::tuple<int, const char*>> {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The profile is chosen before the tablet answer is reset, so an answer given for the
        // previous case's device does not carry over to this one.
        useProfile(std::get<1>(GetParam()));
        QSDeviceInfo::resetTabletAnswerForTesting();
        MXProperty::sharedInstance().setProperty(kGuideProperty, false);
        QSFileManager::sharedManager().setPropertyFloat(2.3f, "PROPERTY_KEY_VERSION");
    }
    void TearDown() override {
        // Workers finish first, so none is still writing when the screen goes and the "instance"
        // folder is removed. The root controller is dropped before the drain, which lets blocks
        // posted by its going run while the fixture still stands. The singletons are reset last,
        // when no screen is left to use them.
        testing_support::pumpUntil([] { return MXThreadQueue::sharedInstance().isEmptyQueue(); });
        // The alert cases end with their box still up. Button 0 is the Cancel action there and its
        // handler is empty, so pressing it does no more than close the box.
        if (auto* alert = platform::AlertController::visibleAlert()) alert->pressButton(0);
        window->setRootViewController(nullptr);
        testing_support::drainMainQueue();
        ScreenFixture::TearDown();
        MXCore::sharedInstance().reset();
        MXEditHistroy::sharedInstance().resetValues();
        QSFileManager::sharedManager().removePath("instance");
    }

    // The clock runs on until nothing moves any more.
    void settle(const std::function<bool()>& also = [] { return true; }) {
        // Each poll moves the clock on by 0.05 s, so animations run as fast as the pump polls. The
        // extra condition is asked only once no animation is running, and both must hold in the
        // same poll.
        testing_support::pumpUntil(
            [&] {
                advance(0.05);
                return platform::Animator::shared().runningAnimationCount() == 0 && also();
            },
            20000);
        // A further 2 s in steps of 0.1 s, with the main queue drained after each step, gives
        // delayed timers and blocks posted by a finished animation their turn. Without it a screen
        // could be judged just before its last change.
        for (int i = 0; i < 20; ++i) advance(0.1), testing_support::drainMainQueue();
        testing_support::drainMainQueue();
    }
    // A null view fails the test but leaves only this helper; the caller goes on with its next
    // step.
    void tapView(platform::View* v) {
        ASSERT_NE(v, nullptr);
        // The centre is taken in the view's own coordinates and turned into window coordinates,
        // which tap() expects.
        tap(v->convertPointTo(v->bounds().center(), window->view()));
        settle();
    }
    // Makes the controller the window's root and waits until it is still. It returns the same
    // pointer with its own type, so a case can go straight on to the screen's buttons. TearDown
    // lets go of the controller by clearing the root.
    template <typename T>
    T* shown(T* controller) {
        window->setRootViewController(controller);
        controller->view();
        settle();
        return controller;
    }
    // Returns the navigation controller and not the screen passed in, so callers that need the
    // screen keep their own pointer to it.
    platform::NavigationController* inNavigation(platform::ViewController* top) {
        return shown(new platform::NavigationController(top));
    }

    // Static, as the table's functions call it from within cases(), which has no object.
    static platform::Image picture(QSize size = QSize(600, 800)) {
        return platform::Image(platform::SampleScene(size).frame(0));
    }
    // Stores shots 1 and 2 as the camera would have left them: the full picture under original and
    // one 128 wide under thumb. Ids start at 1 while scene frames start at 0, so id 2 holds frame
    // 1. A case that reads shots must call this before it opens its screen.
    static void writeShots() {
        const platform::SampleScene scene(QSize(600, 800));
        QSFileManager& files = QSFileManager::sharedManager();
        files.createPath("instance/original");
        files.createPath("instance/thumb");
        for (int id = 1; id <= 2; ++id) {
            const QImage shot = scene.frame(id - 1);
            files.saveData(platform::JpegCodec::encode(shot, 0.9f), QString("instance/original/%1_o.dat").arg(id));
            files.saveData(platform::JpegCodec::encode(shot.scaledToWidth(128), 0.9f), QString("instance/thumb/%1_t.dat").arg(id));
        }
    }

    // Nests the home screen in a navigation controller and that in a side panel controller, and
    // returns the innermost one.
    ViewController* home() {
        auto* screen = new ViewController(platform::LayoutLoader::nameForIdiom("ViewController"));
        auto* navigation = new platform::NavigationController(screen);
        shown(new platform::SidePanelController(navigation));
        return screen;
    }
    ResultViewController* result() {
        auto* screen = new ResultViewController();
        // The picture goes in before inNavigation(), because that call already loads the view and
        // runs it until still.
        screen->setOriginImage(picture(QSize(640, 852)));
        inNavigation(screen);
        return screen;
    }
    MaskViewController* editor() {
        writeShots();
        auto* screen = new MaskViewController();
        inNavigation(screen);
        // The ids are those writeShots() stored. Loading can go on while nothing moves on the
        // screen, so the wait asks the mask view as well as the animator.
        screen->preparePreview({"1", "2"});
        settle([screen] { return !screen->pMaskView()->isLoading(); });
        return screen;
    }
    void alert(const QString& title, const QString& message, const std::vector<QString>& buttons) {
        shown(new platform::ViewController());
        auto* box = new platform::AlertController(title, message);
        // The first button becomes the Cancel action and the others Default, so {"Cancel", "OK"}
        // gives one of each, and a box with the single button "OK" has that as its Cancel.
        for (size_t i = 0; i < buttons.size(); ++i)
            box->addAction(buttons[i], i == 0 ? platform::AlertController::ActionStyle::Cancel : platform::AlertController::ActionStyle::Default, {});
        box->show();
        settle();
    }
    // The argument counts the steps taken past the first print screen: 0 stays there, 1 taps
    // previewButton once, 2 taps it on two screens in a row. It must not exceed 3, the length of
    // the list of buttons. The result picture has to be in the history before the print button is
    // tapped.
    void print(int screens) {
        auto* menu = shown(new ResultMenuViewController());
        MXEditHistroy::sharedInstance().set_pResultImage(picture());
        tapView(menu->pBtnPrint());
        platform::PrintOrderComponent* component = menu->printComponent();
        ASSERT_NE(component, nullptr);
        // Each screen's control that leads on to the next.
        const char* forward[] = {"previewButton", "previewButton", "cartButton"};
        // The top screen is asked for anew on each pass, because the tap before has put another
        // one there.
        for (int i = 0; i < screens; ++i) tapView(component->topScreen()->element(forward[i]));
    }

    static const std::vector<ScreenCase>& cases();
};

// The table is built on the first call, which comes when gtest works out the parameters and no
// fixture exists yet. Entries therefore hold just names and functions, and a screen is created
// when its show runs.
const std::vector<ScreenCase>& ScreenLooks::cases() {
    static const std::vector<ScreenCase> table = {
        {"ViewController", {"CameraView"}, [](ScreenLooks& t) { t.home(); }},
        {"SettingViewController", {}, [](ScreenLooks& t) { t.shown(new SettingViewController()); }},
        {"MoreViewController", {}, [](ScreenLooks& t) { t.shown(new MoreViewController()); }},
        {"MoreAppsViewController", {}, [](ScreenLooks& t) { t.shown(new MoreAppsViewController()); }},
        {"DraftViewController", {}, [](ScreenLooks& t) { t.shown(new DraftViewController()); }},
        {"Tutorial_GuideViewController", {"Tutorial_Main_Button", "Tutorial_Page"},
         [](ScreenLooks& t) { t.shown(new Tutorial_GuideViewController()); }},
        {"WhatsNewView", {},
         [](ScreenLooks& t) {
             // This one is a view without a controller, so a bare controller carries it. It is
             // added after shown() has settled, which is why the clock must run again.
             auto* screen = t.shown(new platform::ViewController());
             screen->view()->addSubview(WhatsNewView::loadFromLayout());
             t.settle();
         }},
        {"PhotoSelectViewController", {"MakeViewController", "GalleryViewController", "GalleryItemController"},
         [](ScreenLooks& t) {
             // The shots must be on disk before the flow opens, since it is given the folder
             // "instance" to work on.
             writeShots();
             auto* flow = new MakeViewController(platform::LayoutLoader::nameForIdiom("MakeViewController"),
                                                 MakeViewTypeInstance, "instance", nullptr);
             auto* start = new platform::ViewController();
             platform::NavigationController* navigation = t.inNavigation(start);
             QSTransitionController::transitionViewControllerPush(navigation, start, flow,
                                                                  platform::TransitionDirection::FromTop);
             // The selection screen appears in the course of the transition, so its pointer is
             // tested for null before it is asked whether it has loaded.
             t.settle([flow] { return flow->pSelectViewController() && flow->pSelectViewController()->isLoaded(); });
         }},
        {"QSPickerViewController", {},
         [](ScreenLooks& t) {
             auto* screen = new QSPickerViewController(platform::LayoutLoader::nameForIdiom("QSPickerViewController"));
             t.shown(screen);
             // Here the picture goes in after the screen is shown, so a second settle() is needed.
             // It is wider than high, unlike the upright ones of the other cases.
             screen->setSourceImage(picture(QSize(800, 600)));
             t.settle();
         }},
        {"MaskViewController", {}, [](ScreenLooks& t) { t.editor(); }},
        {"MaskViewController settings", {},
         [](ScreenLooks& t) {
             MaskViewController* screen = t.editor();
             screen->btnSettingClicked(nullptr);
             t.settle();
         }},
        {"ResultViewController", {}, [](ScreenLooks& t) { t.result(); }},
        {"FilterViewController", {}, [](ScreenLooks& t) { t.tapView(t.result()->pBtnFilter()); }},
        {"AdjustViewController", {}, [](ScreenLooks& t) { t.tapView(t.result()->pBtnAdjust()); }},
        {"CropViewController", {}, [](ScreenLooks& t) { t.tapView(t.result()->pBtnCrops()); }},
        {"ResultMenuViewController", {}, [](ScreenLooks& t) { t.shown(new ResultMenuViewController()); }},
        {"ShareViewController", {"QSKeyboardToolbar"},
         [](ScreenLooks& t) {
             MXEditHistroy::sharedInstance().set_pResultImage(picture());
             auto* screen = t.shown(new ShareViewController());
             screen->setImage(picture());
             t.settle();
         }},
        {"RetakePopupViewController", {},
         [](ScreenLooks& t) {
             // The popup is attached by hand, as child controller and as subview. The window's
             // centre serves as a point of the screen's view, which gives the middle as long as
             // the two share their origin.
             auto* screen = t.shown(new platform::ViewController());
             auto* popup = new RetakePopupViewController(2);
             screen->addChildViewController(popup);
             screen->view()->addSubview(popup->view());
             popup->view()->setCenter(t.window->bounds().center());
             t.settle();
         }},
        {"alert", {}, [](ScreenLooks& t) { t.alert("NOTICE!", "Do you want to go back?", {"Cancel", "OK"}); }},
        {"alert of one button", {}, [](ScreenLooks& t) { t.alert("NOTICE", "Save successfully Completed", {"OK"}); }},
        {"print: choose a print", {}, [](ScreenLooks& t) { t.print(0); }},
        {"print: move and scale", {}, [](ScreenLooks& t) { t.print(1); }},
        {"print: address", {}, [](ScreenLooks& t) { t.print(2); }},
    };
    return table;
}

TEST_P(ScreenLooks, EveryControlShowsItselfAndItsCaptionFits) {
    const ScreenCase& screen = cases()[size_t(std::get<0>(GetParam()))];
    // A failed ASSERT inside show() ends just the helper it stands in, so the check below still
    // runs on whatever the window holds.
    screen.show(*this);
    const auto faults = lookFaults(*window);
    EXPECT_TRUE(faults.empty()) << screen.name << " on " << std::get<1>(GetParam()) << ":\n"
                                << describe(faults).toStdString();
    // With this variable set, a picture is saved whether or not faults were found. "print: move
    // and scale" on phone5 becomes print_move_and_scale-phone5.png.
    if (qEnvironmentVariableIsSet("MX_LOOKS_DIR")) {
        window->renderImage().save(QString("%1/%2-%3.png").arg(qEnvironmentVariable("MX_LOOKS_DIR"), QString(screen.name).replace(' ', '_').replace(':', ""), std::get<1>(GetParam())));
    }
}

// The range stops before the table's size, so it yields valid indexes, and a case added to the
// table gets its four profiles without a change here.
INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenLooks,
                         ::testing::Combine(::testing::Range(0, int(ScreenLooks::cases().size())),
                                            ::testing::Values("phone", "phone-retina", "phone5", "pad")),
                         [](const auto& info) {
                             QString name = QString("%1_%2").arg(ScreenLooks::cases()[size_t(std::get<0>(info.param))].name,
                                                                 std::get<1>(info.param));
                             // gtest accepts letters, digits and underscores in a name, so "print:
                             // address" on phone-retina turns into print__address_phone_retina.
                             // Names must still differ after this step, or gtest refuses the
                             // suite.
                             name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                             return name.toStdString();
                         });

// Every interface file is shown by one of the screens above.
TEST(ScreenLooksCoverage, EveryInterfaceFileBelongsToACheckedScreen) {
    QSet<QString> covered;
    for (const ScreenCase& c : ScreenLooks::cases()) {
        // Keeps the part before the first space. "print: address" leaves "print:", which matches
        // no interface file and does no harm in the set.
        covered.insert(QString(c.name).section(' ', 0, 0));
        for (const char* also : c.alsoShows) covered.insert(also);
    }
    // The first-use guide's own screens are checked with the guide's steps.
    covered << "DemoScreen" << "MXMaskGuideView";
    const QDir folder(platform::AppPaths::resources() + "/ui");
    const QStringList files = folder.entryList({"*.json"}, QDir::Files);
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        // Drops the five characters of ".json" and then a closing "_pad", so a phone file and its
        // tablet counterpart need one entry between them.
        const QString screen = file.chopped(5).remove(QRegularExpression("_pad$"));
        EXPECT_TRUE(covered.contains(screen)) << file.toStdString();
    }
}

}  // namespace
