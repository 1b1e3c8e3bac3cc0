/*
 * Drives the retake pop-up with simulated taps and a stepped clock, and checks its texts, layout,
 * answers and slides. The base fixture puts the pop-up's view straight into a window, which is
 * enough for texts and taps. The derived fixture adds a root controller, which slideIn() needs as
 * a parent. Tests of the slides advance the clock by hand and read positions in between.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <memory>

#include "capture/RetakePopupViewController.h"
#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/view/TouchSimulator.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "platform/view/Window.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

namespace {

// Keeps the answers in order of arrival, each with the pop-up that sent it, so a test can check
// the number of calls as well as their sender.
class RecordingDelegate : public RetakePopupViewControllerDelegate {
public:
    void onLeftButtonClicked(RetakePopupViewController* popup) override { calls.push_back({"cancel", popup}); }
    void onRightButtonClicked(RetakePopupViewController* popup) override { calls.push_back({"confirm", popup}); }
    std::vector<std::pair<QString, RetakePopupViewController*>> calls;
};

class RetakePopup : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        // The expected titles and texts are English, so the locale must not depend on the machine.
        // TearDown() puts the system locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        useProfile("phone5");
    }
    void TearDown() override {
        // The pop-up goes before the window because its view hangs in the window's view tree.
        popup.reset();
        window.reset();
        QLocale::setDefault(QLocale::system());
    }
    // The order matters: the old pop-up and window go first, then the profile changes and the
    // tablet answer is reset, and only then is the new window built from the current profile. A
    // window made earlier would be built from the previous device. Tests may call this again after
    // SetUp().
    void useProfile(const char* name) {
        popup.reset();
        window.reset();
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
        QSDeviceInfo::resetTabletAnswerForTesting();
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
    }
    // Made and shown as the calling screens show it, already slid in.
    RetakePopupViewController* show(int type) {
        // Replaces the pop-up of an earlier call, so loops can show one after another. Pointers to
        // the earlier pop-up or its buttons are dead after this line.
        popup = std::make_unique<RetakePopupViewController>(type);
        window->view()->addSubview(popup->view());
        return popup.get();
    }
    void tapOn(platform::View* view) {
        // The simulator taps in window coordinates, so the view's centre is converted from its own
        // bounds first.
        const QPointF at = view->convertPointTo(view->bounds().center(), window->view());
        platform::TouchSimulator(*window).tap(at);
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<RetakePopupViewController> popup;
};

TEST_F(RetakePopup, EachTypeShowsItsTitleAndTextWithTheLabelSizedToTheText) {
    const struct {
        int type;
        const char* title;
        int textId;
    } cases[] = {{0, "NOTICE!", 3367}, {1, "RETAKE PHOTO", 3366}, {2, "GO TO HOME", 3367}, {3, "NOTICE!", 3368}};
    for (const auto& c : cases) {
        show(c.type);
        EXPECT_EQ(popup->eType(), c.type);
        EXPECT_EQ(popup->pLbTitle()->text(), c.title) << c.type;
        const QString info = LocaleManager::stringByLocale(c.textId);
        // Without this check a text missing from the table would pass, as an empty label equals an
        // empty string.
        ASSERT_FALSE(info.isEmpty());
        EXPECT_EQ(popup->pLbInfo()->text(), info) << c.type;
        EXPECT_DOUBLE_EQ(popup->pLbInfo()->frame().height(),
                         QSLabel::sizeOfString(info, popup->pLbInfo()->font()).height());
        // Asks for more than three point sizes of height, so a label left at the height of a
        // single line would fail.
        EXPECT_GT(popup->pLbInfo()->frame().height(), 3 * popup->pLbInfo()->font().pointSize());
    }
}

TEST_F(RetakePopup, TheEnglishTextsAreTheOnesOfTheTable) {
    show(1);
    EXPECT_EQ(popup->pLbInfo()->text(),
              "If you retake photos, All photos that\n you've  taken will be erased.\n Do you really want to retake?");
    show(3);
    EXPECT_EQ(popup->pLbInfo()->text(),
              "Until now, all things are drawn\n will be cleared.\n Do you really want to back?");
}

TEST_F(RetakePopup, TheTextFollowsTheLanguage) {
    // Set before show(), because the pop-up is made there and its text is compared right after.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    show(0);
    EXPECT_EQ(popup->pLbInfo()->text(), LocaleManager::stringByLocale(3367, LOCALE_KOREAN));
    // Shows that the two languages differ for this text. Otherwise the check above would also pass
    // if the Korean lookup gave the English text.
    EXPECT_NE(popup->pLbInfo()->text(), LocaleManager::stringByLocale(3367, LOCALE_ENGLISH));
}

TEST_F(RetakePopup, ATypeOutsideTheFourKeepsTheFileTextsAndStillReportsTaps) {
    // The valid types run from 0 to 3, so 4 and -1 are the nearest values beyond either end.
    for (int type : {4, -1}) {
        QStringList lines;
        // The sink writes to a local list by reference, so it is replaced by an empty one before
        // the list goes out of scope.
        platform::Trace::setSink([&](const std::string& line) { lines << QString::fromStdString(line); });
        show(type);
        platform::Trace::setSink({});
        EXPECT_TRUE(lines.filter("Failed Line:").size() == 1) << type;
        EXPECT_EQ(popup->pLbTitle()->text(), "NOTICE!");
        EXPECT_EQ(popup->pLbInfo()->text(), "Do you really want to back?");
        RecordingDelegate delegate;
        popup->set_pDelegate(&delegate);
        tapOn(popup->pCheckBtn());
        EXPECT_EQ(delegate.calls.size(), 1u);
    }
}

TEST_F(RetakePopup, CoversTheWindowWithThePanelOnTheBottomEdge) {
    // The interface file is drawn for the taller screen; the shorter one moves the panel up.
    // (The window frame is fixed for the process, so the first profile of the test decides.)
    useProfile("phone");
    show(1);
    // The panel has to end at 480, the bottom of this shorter window, and be centred at 160, half
    // of its 320 width.
    EXPECT_EQ(popup->view()->frame(), QRectF(0, 0, 320, 480));
    EXPECT_DOUBLE_EQ(popup->pBottomView()->frame().bottom(), 480);
    EXPECT_DOUBLE_EQ(popup->pBottomView()->center().x(), 160);
}

TEST_F(RetakePopup, TheButtonsShowCheckAndCrossAtTheIdiomsScale) {
    // The scale applies to the image's own size: a source 100 wide is shown 26.4 wide on the phone
    // and 33 wide on the tablet.
    const struct {
        const char* profile;
        const char* layout;
        double scale;
    } cases[] = {{"phone5", "RetakePopupViewController", 0.264}, {"pad", "RetakePopupViewController_pad", 0.33}};
    for (const auto& c : cases) {
        useProfile(c.profile);
        // Forgets the layouts loaded before, so the list compared below holds just the one this
        // pop-up asked for. The image names are not cleared here, which is why they are checked
        // with contains().
        platform::LayoutLoader::clearRequestedNames();
        show(0);
        EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({c.layout}));
        const QStringList images = platform::BundleImages::requestedNames();
        EXPECT_TRUE(images.contains("btn_check_black_big.png"));
        EXPECT_TRUE(images.contains("btn_close_big.png"));
        for (QSShadeButton* button : {popup->pCheckBtn(), popup->pCancelBtn()}) {
            const QSizeF shown = button->pImgCenterView()->bounds().size();
            const QSizeF source = button->pImgCenterView()->image().size();
            EXPECT_NEAR(shown.width(), source.width() * c.scale, 1e-9) << c.profile;
            EXPECT_EQ(button->pImgCenterView()->center(), button->bounds().center()) << c.profile;
        }
    }
}

// The pop-up reports one answer and stays for its delegate to take down; a second press (a
// double click, or the other button while it leaves) starts nothing more.
TEST_F(RetakePopup, TheFirstAnswerReachesTheDelegateOnceAndThePopupStays) {
    for (const QString answer : {QString("confirm"), QString("cancel")}) {
        show(2);
        RecordingDelegate delegate;
        // A tap with no delegate set must not use up the single answer: the same pop-up still has
        // to report once below.
        tapOn(popup->pCheckBtn());
        EXPECT_TRUE(delegate.calls.empty()) << "no delegate yet";

        popup->set_pDelegate(&delegate);
        EXPECT_EQ(popup->_pDelegate(), &delegate);
        QSShadeButton* pressed = answer == "confirm" ? popup->pCheckBtn() : popup->pCancelBtn();
        QSShadeButton* other = answer == "confirm" ? popup->pCancelBtn() : popup->pCheckBtn();
        // A button that is not part of the pop-up is passed in directly. It must neither report
        // nor count as the answer.
        QSShadeButton stranger;
        popup->onButtonClick(&stranger);
        EXPECT_TRUE(delegate.calls.empty()) << "not one of its buttons";
        // Three taps follow, but only the first may count. In the "confirm" round the check button
        // is tapped twice and the cross once, and the list must hold one "confirm".
        tapOn(pressed);
        tapOn(pressed);
        tapOn(other);
        ASSERT_EQ(delegate.calls.size(), 1u) << answer.toStdString();
        EXPECT_EQ(delegate.calls[0], std::make_pair(answer, popup.get()));
        EXPECT_EQ(popup->view()->superview(), window->view());
        EXPECT_FALSE(popup->view()->isHidden());
        // The delegate is a local of this round while the pop-up lives on, so the link is cut
        // before the delegate is destroyed.
        popup->set_pDelegate(nullptr);
    }
}

}  // namespace

namespace {

// A plain screen for the pop-up to slide over. Its view is the one that remains in the window once
// the pop-up has gone.
class Caller : public platform::ViewController {
public:
    void loadView() override { setView(new platform::View(QRectF(0, 0, 320, 568))); }
};

class RetakePopupSliding : public RetakePopup {
protected:
    void SetUp() override {
        RetakePopup::SetUp();
        caller = new Caller;
        window->setRootViewController(caller);
    }
    // Reads where the view appears at this moment of the animation, not the final position it is
    // heading for.
    double shownY(RetakePopupViewController* shown) { return shown->view()->presentationCenter().y(); }
    Caller* caller = nullptr;
};

TEST_F(RetakePopupSliding, SlidesUpFromBelowAndBackDownByItsOwnHeightThenGoes) {
    // The pop-up is not held by the fixture here. A QPointer turns null when its object is
    // deleted, so it shows the deletion without owning anything.
    QPointer<RetakePopupViewController> shown(new RetakePopupViewController(1));
    shown->slideIn(caller);
    EXPECT_EQ(shown->parentViewController(), caller);
    EXPECT_EQ(shown->view()->superview(), window->view());
    // The centre at rest is 284, half of 568. One full height lower gives 284 + 568 = 852, so the
    // pop-up starts just below the window.
    EXPECT_DOUBLE_EQ(shownY(shown), 1.5 * 568);
    platform::Clock::shared().advance(0.3);
    EXPECT_EQ(shown->view()->presentationCenter(), QPointF(160, 284));

    // Starts as true so that a block that never runs fails the check below. The block itself must
    // find the pop-up already without a parent, which means removal comes before the callback.
    bool presentInBlock = true;
    shown->slideOut([&] { presentInBlock = shown && shown->parentViewController(); });
    // Half of the 0.3 seconds: the pop-up has moved down from 284 but still belongs to its caller.
    platform::Clock::shared().advance(0.15);
    EXPECT_GT(shownY(shown), 284);
    EXPECT_EQ(shown->parentViewController(), caller);
    platform::Clock::shared().advance(0.15);
    EXPECT_FALSE(presentInBlock);
    EXPECT_TRUE(caller->childViewControllers().empty());
    // Objects passed to deleteLater() die when this event is delivered. No event loop runs in the
    // test, so the event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(RetakePopupSliding, AConfirmedPopupGoesAtOnce) {
    QPointer<RetakePopupViewController> shown(new RetakePopupViewController(0));
    shown->slideIn(caller);
    platform::Clock::shared().advance(0.3);
    shown->removeAtOnce();
    // The clock is not advanced after removeAtOnce(), so the pop-up has to leave without a slide.
    EXPECT_TRUE(caller->childViewControllers().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(window->view()->subviews().size(), 1u);  // the caller's own view
}

}  // namespace
