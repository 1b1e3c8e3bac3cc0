/*
 * Drives the result menu through simulated touches in a real window and checks what comes out:
 * files in a temporary picture folder, alerts, opened links, calls to the delegate and rendered
 * pixels. The fixture sets the device profile, the picture folder and the link handler before it
 * builds the window and the menu, because the tests rely on the menu working against these. Much
 * of the menu's work ends on the main queue or after a transition, so the tests wait for an alert,
 * drain the queue or move the stepped clock before they look. Two plain tests at the end need no
 * fixture: one makes print buttons from the registry, the other measures captions on the tablet.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "capture/RetakePopupViewController.h"
#include "engine/MXEditHistroy.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/JpegCodec.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/controller/AlertController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "platform/controller/NavigationController.h"
#include "platform/print/PrintButtonRegistry.h"
#include "platform/print/PrintOrderComponent.h"
#include "platform/print/PrintScreen.h"
#include "platform/view/Label.h"
#include "share/MenuViewDelegate.h"
#include "share/OSDKActionButton.h"
#include "share/OSDKButtons.h"
#include "share/OSDKCancelButton.h"
#include "share/OSDKCustomButton.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/WindowWidget.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include "share/PrintStyler.h"
#include "share/ResultMenuViewController.h"
#include "share/ShareSettings.h"
#include "tests/share/ShareTestSupport.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSShadeButton.h"

using namespace testing_support;

namespace {

// Counts the calls that lead home, so that a test can tell a cancelled request from a confirmed
// one. The 10 by 10 draft preview differs in size from the 90 by 60 result picture, so the two
// cannot be mistaken for each other.
class RecordingMenuDelegate : public MenuViewDelegate {
public:
    platform::Image getImageForDraftPrevew() override { return solidPicture(10, 10); }
    void menuViewClickedMoveToHome() override { ++homeCalls; }
    int homeCalls = 0;
};

// Builds a fresh window and menu for each test. The window, delegate and folder are members, so
// they last through the test body; TearDown drops the window while the delegate it may still reach
// is alive.
class ResultMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From here on the tests move time themselves with advance(), so a transition ends when a
        // test says so.
        platform::Clock::shared().setStepped(true);
        platform::DeviceProfile profile = *platform::DeviceProfile::named(QStringLiteral("phone5"));
        profile.systemVersion = QStringLiteral("7.1");
        // Must come before the window is made, since the window takes its size from the current
        // profile. The named profile is copied first, so that only the copy gets the changed
        // system version.
        platform::DeviceProfile::setCurrent(profile);
        QSDeviceInfo::resetTabletAnswerForTesting();
        platform::AppPaths::setPhotoLibrary(pictures.path() + QStringLiteral("/Pictures"));
        // Links are recorded instead of being opened, and true tells the caller that opening
        // worked. The handler holds this, which is why TearDown takes it away again.
        platform::DesktopServices::setHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        menu = new ResultMenuViewController();
        menu->setDelegate(&delegate);
        window->setRootViewController(menu);
        // Asking for the view makes the menu load its buttons; the check on the next line stops
        // the test early if they are not there, because the tests use them without asking again.
        menu->view();
        ASSERT_NE(menu->pBtnPrint(), nullptr);
        // The size 90 by 60 serves as a mark: later tests recognise this picture by it in the
        // saved file and in the print component.
        MXEditHistroy::sharedInstance().set_pResultImage(solidPicture(90, 60));
    }
    void TearDown() override {
        platform::DesktopServices::setHandler({});
        window.reset();
    }

    // The finger works in the coordinates of the window's view, so the centre of the target is
    // converted from the target's own system first. The touch then goes through the window, and
    // whatever lies on top at that point gets it.
    void tap(platform::View* target) {
        platform::TouchSimulator finger(*window);
        finger.tap(target->convertPointTo(target->bounds().center(), window->view()));
    }
    // Counts the files on disk at the moment of the call. The folder is not made by SetUp; a
    // folder that does not exist lists no files and so counts as 0.
    int savedPictures() const {
        return static_cast<int>(QDir(platform::AppPaths::photoLibrary()).entryList({"*.jpg"}, QDir::Files).size());
    }
    // Runs the main queue until an alert is up. The wait can end without one, so the result may be
    // null and callers check it before use.
    platform::AlertController* waitForAlert() {
        pumpUntil([] { return platform::AlertController::visibleAlert() != nullptr; });
        return platform::AlertController::visibleAlert();
    }
    // The index is the place of the button in the alert's actions, counted from 0. The queue is
    // drained afterwards so that work the button has put there is done when the helper returns. A
    // failed assertion in here leaves only this helper, not the test that called it.
    void answerAlert(int index) {
        platform::AlertController* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        alert->pressButton(index);
        drainMainQueue();
    }
    // One whole save, from the tap to the dismissed notice. It compares the number of files with
    // the number before the tap, so it can be called several times in one test. It needs a rating
    // countdown that is not at 0, or the tap would bring up the rating prompt instead.
    void saveOnceExpectingSaved() {
        const int before = savedPictures();
        tap(menu->pBtnSave());
        platform::AlertController* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), QStringLiteral("NOTICE"));
        EXPECT_EQ(alert->message(), QStringLiteral("Save successfully Completed"));
        // Read only after the alert is up, since the alert is the sign that the save has ended.
        EXPECT_EQ(savedPictures(), before + 1);
        EXPECT_FALSE(QSIndicator_FullSize::sharedInstance().isAnimating());
        answerAlert(0);
    }

    TempDir pictures;
    std::unique_ptr<platform::Window> window;
    // Handed to the window as its root controller in SetUp; the fixture never deletes it itself.
    ResultMenuViewController* menu = nullptr;
    RecordingMenuDelegate delegate;
    std::vector<QUrl> opened;
};

TEST_F(ResultMenuTest, ButtonsCarryTheirTagsAndAnUnknownTagIsOnlyTraced) {
    EXPECT_EQ(menu->pBtnHome()->tag(), 0);
    EXPECT_EQ(menu->pBtnShare()->tag(), 1);
    EXPECT_EQ(menu->pBtnSave()->tag(), 2);
    EXPECT_EQ(menu->pBtnSaveDraft()->tag(), 3);
    std::vector<std::string> lines;
    platform::Trace::setSink([&lines](const std::string& line) { lines.push_back(line); });
    // The buttons checked above use the tags 0 to 3, so 9 matches none of them and the tap must
    // end in the trace line, with no file written.
    menu->pBtnSave()->setTag(9);
    tap(menu->pBtnSave());
    // The sink writes into a local vector by reference, so it has to be gone before the test
    // returns.
    platform::Trace::setSink({});
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("btnClicked Failed Line:"), std::string::npos);
    EXPECT_EQ(savedPictures(), 0);
}

TEST_F(ResultMenuTest, TheCachedFinalPictureIsWrittenToThePictureFolder) {
    // With -1 the rating prompt is off: both saves below go straight through, and the value is
    // still -1 at the end instead of being counted down.
    MXProperty::sharedInstance().setRatingPopupFrequency(-1);
    saveOnceExpectingSaved();
    const QStringList files = QDir(platform::AppPaths::photoLibrary()).entryList({"*.jpg"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(platform::AppPaths::photoLibrary()).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The size is read back from the JPEG data itself, which shows that the full 90 by 60 picture
    // was written and not the 10 by 10 draft preview.
    EXPECT_EQ(platform::JpegCodec::readSize(file.readAll()), QSize(90, 60));
    saveOnceExpectingSaved();
    EXPECT_EQ(MXProperty::sharedInstance().ratingPopupFrequency(), -1);
}

// At 0 the tap brings up the prompt and writes nothing. "Remind me, later" sets the countdown to
// 4, each save takes one off, so four saves go through (4, 3, 2, 1) and the fifth tap finds 0 and
// asks again. The file count therefore ends at 4, not 5.
TEST_F(ResultMenuTest, AtZeroSaveOnlyAsksForARatingAndRemindLaterRestartsTheCountdownAtFour) {
    MXProperty::sharedInstance().setRatingPopupFrequency(0);
    tap(menu->pBtnSave());
    platform::AlertController* prompt = waitForAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->alertTitle(), QStringLiteral("Rate 5 Star!"));
    ASSERT_EQ(prompt->actions().size(), 2u);
    EXPECT_EQ(prompt->actions()[0].title, QStringLiteral("Remind me, later"));
    EXPECT_EQ(prompt->actions()[1].title, QStringLiteral("Rate 5 Star"));
    EXPECT_EQ(savedPictures(), 0);
    answerAlert(0);
    // Read from the stored settings and not from MXProperty, to show that the new countdown has
    // been written down.
    EXPECT_EQ(platform::UserDefaults::standard().getInt(QStringLiteral("PROPERTY_KEY_RATING_POPUP_FREQ")), 4);

    for (int save = 1; save <= 4; ++save) saveOnceExpectingSaved();
    tap(menu->pBtnSave());
    ASSERT_NE(waitForAlert(), nullptr);
    EXPECT_EQ(waitForAlert()->alertTitle(), QStringLiteral("Rate 5 Star!"));
    EXPECT_EQ(savedPictures(), 4);
}

// Button 1 is "Rate 5 Star". It opens the configured page once and sets the countdown to -1, the
// value that keeps the prompt away, both in memory and in the stored settings.
TEST_F(ResultMenuTest, RatingOpensTheStorePageAndNeverAsksAgain) {
    MXProperty::sharedInstance().setRatingPopupFrequency(0);
    ShareSettings::setValue(QStringLiteral("StoreProductPage"), QStringLiteral("https://store.invalid/product"));
    tap(menu->pBtnSave());
    answerAlert(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://store.invalid/product")));
    EXPECT_EQ(MXProperty::sharedInstance().ratingPopupFrequency(), -1);
    EXPECT_EQ(platform::UserDefaults::standard().getInt(QStringLiteral("PROPERTY_KEY_RATING_POPUP_FREQ")), -1);
}

TEST_F(ResultMenuTest, AFailedWriteShowsTheNoticeAndStopsTheBusyOverlay) {
    MXProperty::sharedInstance().setRatingPopupFrequency(3);
    // A plain file is put where the picture folder should be, so no folder can exist under that
    // path and the write has to fail.
    QFile blocker(platform::AppPaths::photoLibrary());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    tap(menu->pBtnSave());
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(alert->message(), QStringLiteral("This app does not have permission or memory space is not enough."));
    EXPECT_FALSE(QSIndicator_FullSize::sharedInstance().isAnimating());
    // The countdown goes from 3 to 2 although nothing was saved: the attempt counts, not its
    // success.
    EXPECT_EQ(MXProperty::sharedInstance().ratingPopupFrequency(), 2);
}

// No draft is set up here. The test asks only that some alert comes and that it is not the success
// message, so the wording of the failure may change freely.
TEST_F(ResultMenuTest, ADraftThatCannotBeStoredIsNotReportedAsSaved) {
    tap(menu->pBtnSaveDraft());
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->message(), QStringLiteral("Save Draft successfully Completed"));
}

// Goes through both answers of the popup. Left closes it and leaves the delegate uncalled; right
// closes it, calls the delegate once and clears the result picture. The popup's handlers are
// called on the menu directly, so the popup's own buttons are not tested here.
TEST_F(ResultMenuTest, HomeAsksFirstAndGoesHomeOnlyWhenConfirmed) {
    tap(menu->pBtnHome());
    ASSERT_EQ(menu->childViewControllers().size(), 1u);
    auto* popup = dynamic_cast<RetakePopupViewController*>(menu->childViewControllers()[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->eType(), 2);
    menu->onLeftButtonClicked(popup);
    // The popup leaves with a transition after the left button, so time has to pass before it is
    // gone. After the right button, further down, it must be gone at once.
    platform::Clock::shared().advance(0.5);
    drainMainQueue();
    EXPECT_TRUE(menu->childViewControllers().empty());
    EXPECT_EQ(delegate.homeCalls, 0);

    tap(menu->pBtnHome());
    ASSERT_EQ(menu->childViewControllers().size(), 1u);
    menu->onRightButtonClicked(static_cast<RetakePopupViewController*>(menu->childViewControllers()[0]));
    EXPECT_TRUE(menu->childViewControllers().empty());
    EXPECT_EQ(delegate.homeCalls, 1);
    EXPECT_TRUE(MXEditHistroy::sharedInstance().resultImage().isNull());
}

// Checks the component as it is first presented: it carries the 90 by 60 picture, and its colours,
// fonts and texts are the ones PrintStyler sets, starting with the product selection screen.
TEST_F(ResultMenuTest, PrintPresentsTheStyledComponentWithOnlyTheFinalPicture) {
    tap(menu->pBtnPrint());
    platform::PrintOrderComponent* component = menu->printComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->picture().pixels().size(), QSize(90, 60));
    EXPECT_EQ(menu->presentedViewController(), static_cast<platform::ViewController*>(component->navigationController()));
    EXPECT_TRUE(component->isRotationLocked());
    EXPECT_EQ(component->barTint(), PrintStyler::kMenuPurple);
    EXPECT_EQ(component->barTitleFont().pointSize(), 24);
    EXPECT_EQ(component->popUpLabelColour(), PrintStyler::kMenuPurple);

    platform::PrintScreen* products = component->productSelection();
    EXPECT_EQ(products->title(), QStringLiteral("CHOOSE A PRINT"));
    EXPECT_EQ(products->element(QStringLiteral("carousel"))->backgroundColor(), PrintStyler::kCarouselGrey);
    EXPECT_TRUE(products->element(QStringLiteral("shippingBackground"))->isHidden());
    auto* frameLabel = products->elementAs<platform::Label>(QStringLiteral("frameLabel"));
    ASSERT_NE(frameLabel, nullptr);
    EXPECT_EQ(frameLabel->text(), QStringLiteral("FRAME"));
    EXPECT_EQ(frameLabel->textColor(), PrintStyler::kMenuPurple);
    EXPECT_EQ(products->element(QStringLiteral("cancelButton"))->bounds().size(), QSizeF(31, 27));
    // The first screen has nothing to go back to, so it gets no button on the left; its way out is
    // the cancel control.
    EXPECT_EQ(products->leftBarButton(), nullptr);
}

// The menu fills the panel beside the result screen's strip with its five buttons, top to bottom.
TEST_F(ResultMenuTest, TheButtonsFillThePanelBesideTheStrip) {
    // Two checks on one layout: the rendered pixels show that the buttons leave almost no dark
    // gaps, and the frames show that the five buttons share the height evenly.
    const QImage shot = window->renderImage(1);
    const int strip = int(menu->pBtnHome()->frame().left());
    EXPECT_EQ(strip, 44);
    int covered = 0, all = 0;
    // Below the result screen's bar, whose menu button stays clear of the menu's buttons.
    const int bar = 44;
    EXPECT_GE(menu->pBtnHome()->frame().top(), bar);
    // Every second pixel in both directions is enough, which means about a quarter of the area. A
    // pixel counts as covered when its grey value is above 40, so the dark ground behind the
    // buttons does not count.
    for (int y = bar; y < shot.height(); y += 2) {
        for (int x = strip; x < shot.width(); x += 2) {
            ++all;
            if (qGray(shot.pixel(x, y)) > 40) ++covered;
        }
    }
    EXPECT_GT(covered, all * 95 / 100);
    // The height below the bar is split into five equal bands and each button sits in the middle
    // of its own. With a window 544 high, a band would be 100 and the centres would lie at 94,
    // 194, 294, 394 and 494.
    const double band = (window->bounds().height() - bar) / 5;
    int row = 0;
    for (QSShadeButton* button : {menu->pBtnHome(), menu->pBtnShare(), menu->pBtnSave(), menu->pBtnSaveDraft(), menu->pBtnPrint()}) {
        EXPECT_NEAR(button->frame().center().y(), bar + band * (row++ + 0.5), 0.5);
        EXPECT_EQ(button->frame().right(), window->bounds().width());
    }
}

// The component's screens are opaque pages of its own, and both its cancel control and Escape
// lead back to the menu, which takes touches again; the picture stays the menu's.
TEST_F(ResultMenuTest, ThePrintComponentIsLeftByItsCancelControlAndByEscape) {
    // Taken before anything is presented; each round must bring the window back to exactly this
    // picture.
    const QImage menuOnly = window->renderImage(1);
    // The second round starts from the menu the first one returned to, so it also shows that
    // printing can be opened again after it was left.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "cancel control");
        tap(menu->pBtnPrint());
        platform::PrintOrderComponent* component = menu->printComponent();
        ASSERT_NE(component, nullptr);
        // Lets the presentation finish; a picture taken earlier could show the page halfway in.
        platform::Clock::shared().advance(1);
        platform::PrintScreen* products = component->productSelection();
        const QImage printing = window->renderImage(1);
        // Opaque: nothing of the menu shows through the page below the bar.
        const QPoint inPage(int(window->bounds().width() / 2), int(window->bounds().height()) - 4);
        EXPECT_NE(printing.pixel(inPage), menuOnly.pixel(inPage));
        EXPECT_EQ(qAlpha(printing.pixel(inPage)), 255);
        EXPECT_EQ(products->barTitle()->text(), QStringLiteral("CHOOSE A PRINT"));
        if (byEscape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent to the viewport of the window's widget, the way a key press reaches the window
            // from outside, and not to the component itself.
            QCoreApplication::sendEvent(window->widget()->viewport(), &escape);
        } else {
            tap(products->element(QStringLiteral("cancelButton")));
        }
        platform::Clock::shared().advance(1);
        drainMainQueue();
        EXPECT_EQ(menu->presentedViewController(), nullptr);
        // The screen is still read here after it was left, so the component must outlive its
        // dismissal; what has to end is its place in the window.
        EXPECT_FALSE(products->view()->window());
        EXPECT_EQ(MXEditHistroy::sharedInstance().resultImage().pixels().size(), QSize(90, 60));
        EXPECT_EQ(window->renderImage(1), menuOnly);
    }
    // The menu answers again: its draft button tells how the draft went.
    tap(menu->pBtnSaveDraft());
    EXPECT_NE(waitForAlert(), nullptr);
    answerAlert(0);
}

// Each screen's forward control leads to the next, with the picture on the pages that show it.
TEST_F(ResultMenuTest, ThePrintScreensLeadOneToTheNextAndGoBack) {
    tap(menu->pBtnPrint());
    platform::PrintOrderComponent* component = menu->printComponent();
    ASSERT_NE(component, nullptr);
    platform::Clock::shared().advance(1);
    auto* picture = component->productSelection()->elementAs<platform::ImageView>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().pixels().size(), QSize(90, 60));
    // Moving forward shows in topScreen() at once, without a step of the clock. Going back, at the
    // end of the test, needs the clock and the queue before the old screen is on top again.
    tap(component->productSelection()->element(QStringLiteral("previewButton")));
    platform::PrintScreen* moveScale = component->topScreen();
    ASSERT_EQ(moveScale->kind(), QStringLiteral("MoveScale"));
    EXPECT_EQ(moveScale->barTitle()->text(), QStringLiteral("MOVE AND SCALE"));
    ASSERT_NE(moveScale->leftBarButton(), nullptr);
    tap(moveScale->element(QStringLiteral("previewButton")));
    EXPECT_EQ(component->topScreen()->kind(), QStringLiteral("Address"));
    tap(component->topScreen()->leftBarButton());
    platform::Clock::shared().advance(1);
    drainMainQueue();
    // The same object as before, not a new screen of the same kind, so what was set on it is kept.
    EXPECT_EQ(component->topScreen(), moveScale);
}

TEST_F(ResultMenuTest, AScreenIsRestyledOnlyWhenItIsTheComponentsTopScreen) {
    tap(menu->pBtnPrint());
    platform::PrintOrderComponent* component = menu->printComponent();
    ASSERT_NE(component, nullptr);
    // Announces a cart while the product selection is still on top. The names do not match, so the
    // top screen must stay as it was, without a left button.
    menu->ordanaViewWillShow(component, {{QStringLiteral("view"), QStringLiteral("Cart")}});
    EXPECT_EQ(component->productSelection()->leftBarButton(), nullptr);

    auto* cart = new platform::PrintScreen(QStringLiteral("Cart"));
    // Now the cart is the top screen, and showing it leads to the restyling: title in capitals, a
    // back button and a buy button of the same size.
    component->showScreen(cart);
    EXPECT_EQ(cart->title(), QStringLiteral("CART"));
    auto* back = dynamic_cast<OSDKCancelButton*>(cart->leftBarButton());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bounds().size(), QSizeF(31, 27));
    EXPECT_EQ(cart->element(QStringLiteral("buyButton"))->bounds().size(), QSizeF(31, 27));
    // Fires the button's action directly, without a touch through the window.
    back->sendActions(platform::TouchUpInside);
    platform::Clock::shared().advance(1);
    drainMainQueue();
    EXPECT_EQ(component->topScreen(), component->productSelection());

    platform::View checkout;
    component->showPopUp(&checkout, QStringLiteral("CheckOutPopUp"));
    EXPECT_EQ(checkout.backgroundColor(), PrintStyler::kMenuPurple);
    platform::View other;
    // Green is not a colour the styler uses here, so finding it unchanged shows that a popup with
    // an unknown name was left alone.
    other.setBackgroundColor(Qt::green);
    component->showPopUp(&other, QStringLiteral("SomethingElse"));
    EXPECT_EQ(other.backgroundColor(), QColor(Qt::green));
}

// Works without a window. The buttons that make() returns belong to the caller, hence the
// unique_ptr, and a class name that was not registered gives null. The custom button turns the
// title into capitals itself when it is set.
TEST(PrintButtons, TheComponentMakesOnlyRegisteredClassesAndCustomTitlesShowInCapitals) {
    registerOSDKButtons();
    std::unique_ptr<platform::Button> action(platform::PrintButtonRegistry::make("OSDKActionButton", {}));
    EXPECT_NE(dynamic_cast<OSDKActionButton*>(action.get()), nullptr);
    EXPECT_EQ(platform::PrintButtonRegistry::make(QStringLiteral("NoSuchButton"), {}), nullptr);
    std::unique_ptr<platform::Button> made(platform::PrintButtonRegistry::make("OSDKCustomButton", QRectF(0, 0, 80, 30)));
    auto* custom = dynamic_cast<OSDKCustomButton*>(made.get());
    ASSERT_NE(custom, nullptr);
    custom->setTitle(QStringLiteral("same as shipping"));
    EXPECT_EQ(custom->titleLabel()->text(), QStringLiteral("SAME AS SHIPPING"));
    EXPECT_EQ(custom->borderColor(), QColor(Qt::white));
    EXPECT_EQ(custom->cornerRadius(), 5);
}

// The tablet's captions are set in a larger face by the interface file: each still gets the room
// its text needs, from the first frame on.
TEST(ResultMenuLooks, EveryCaptionHasTheWidthItsTextNeedsOnTheTablet) {
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(QStringLiteral("pad")));
    QSDeviceInfo::resetTabletAnswerForTesting();
    platform::Window window(platform::DeviceProfile::current());
    auto* menu = new ResultMenuViewController();
    window.setRootViewController(menu);
    menu->view();
    for (QSShadeButton* button : {menu->pBtnHome(), menu->pBtnShare(), menu->pBtnSave(), menu->pBtnSaveDraft()}) {
        ASSERT_NE(button, nullptr);
        const platform::Label* caption = button->titleLabel();
        EXPECT_GE(caption->frame().width(), caption->sizeThatFits(QSizeF()).width()) << qPrintable(caption->text());
    }
}

}  // namespace
