/*
 * Runs the share screen from the taps on its toggles to what leaves the program: captions handed
 * to Facebook, requests to the loopback server, a mail file, an Instagram file and the links that
 * are opened. Accepting starts a run in which the checked targets take their turn in a fixed
 * order, and several tests answer for a service themselves to let the run go on. Transitions
 * follow the stepped clock while network answers come in real time, so there are two ways of
 * waiting: settleUntil moves the clock, pumpUntil only runs the queue.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "engine/MXEditHistroy.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/JpegCodec.h"
#include "platform/UserDefaults.h"
#include "platform/controller/AlertController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/handoff/DocumentHandOff.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/view/Button.h"
#include "platform/view/TextView.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "share/FaceBookEngineProtocol.h"
#include "share/QSKeyboardToolbar.h"
#include "share/ShareViewController.h"
#include "share/TwitterEngine.h"
#include "tests/share/ShareTestSupport.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSLabel.h"
#include "ui/QSTextView.h"

using namespace testing_support;

namespace {

// Records captions and login attempts but never answers by itself. A run stays at its Facebook
// task until the test calls the stored delegate, which lets a test choose when and how Facebook
// replies.
class RecordingFaceBook : public FaceBookEngineProtocol {
public:
    void postToWall() override {}
    void postPictureToWall(const platform::Image&, const QString& caption) override { captions.push_back(caption); }
    void startLogin() override { ++logins; }
    bool isLogedin() override { return loggedIn; }
    void startLogout() override { loggedIn = false; }
    bool openURL(const QUrl&, const QString&, const QVariant&) override { return false; }
    // The parameter hides the field of the same name, hence this->.
    void setDelegate(FaceBookEngineDelegate* delegate) override { this->delegate = delegate; }

    bool loggedIn = true;
    int logins = 0;
    std::vector<QString> captions;
    FaceBookEngineDelegate* delegate = nullptr;
};

class ShareScreenTest : public ::testing::Test, public ShareFixtureBase {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(QStringLiteral("phone5")));
        QSDeviceInfo::resetTabletAnswerForTesting();
        // The first function records each link and reports success. The second says whether a link
        // could be opened: yes for everything except the instagram scheme, which follows
        // canOpenInstagram. That flag is read when the question comes, so a test can change it
        // after SetUp.
        platform::DesktopServices::setHandler(
            [this](const QUrl& url) {
                opened.push_back(url);
                return true;
            },
            [this](const QUrl& url) { return canOpenInstagram || url.scheme() != QLatin1String("instagram"); });
        TwitterEngine::sharedInstance().set_TwitterAccount({});
        MXEditHistroy::sharedInstance().set_pResultImage(solidPicture(90, 60));
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        open();
    }
    // The handler refers to this fixture and the window holds a screen that uses faceBook, so both
    // go while the members are still alive.
    void TearDown() override {
        platform::DesktopServices::setHandler({});
        window.reset();
    }
    // Also called in the middle of a test to build a second screen over the same settings, which
    // is how remembering is tested. screen then points to the new one.
    void open() {
        screen = new ShareViewController(&faceBook);
        window->setRootViewController(screen);
        screen->view();
        ASSERT_NE(screen->acceptBtn(), nullptr);
        drainMainQueue();
    }
    void tap(platform::View* target) {
        platform::TouchSimulator finger(*window);
        finger.tap(target->convertPointTo(target->bounds().center(), window->view()));
    }
    // Waits until something is presented and then lets one more second pass, with a condition that
    // is never true, so that the composer has come to rest before a test taps in it. Gives null if
    // nothing came or if it is another kind of controller.
    platform::MailComposeViewController* presentedComposer() {
        settleUntil([this] { return screen->presentedViewController() != nullptr; });
        settleUntil([] { return false; }, 1.0);
        return dynamic_cast<platform::MailComposeViewController*>(screen->presentedViewController());
    }
    // Searches the whole tree below root, looking at a child before its own subviews, and returns
    // the first button with that title for state 0, or null.
    static platform::View* buttonTitled(platform::View* root, const QString& title) {
        for (platform::View* child : root->subviews()) {
            auto* button = dynamic_cast<platform::Button*>(child);
            if (button && button->titleForState(0) == title) return button;
            if (platform::View* found = buttonTitled(child, title)) return found;
        }
        return nullptr;
    }
    // Runs the main queue with the stepped clock moving, so that transitions end.
    static bool settleUntil(const std::function<bool()>& condition, double seconds = 10.0) {
        for (double passed = 0; passed < seconds; passed += 0.05) {
            if (condition()) return true;
            platform::Clock::shared().advance(0.05);
            drainMainQueue(1);
        }
        return condition();
    }
    platform::AlertController* waitForAlert() {
        pumpUntil([] { return platform::AlertController::visibleAlert() != nullptr; });
        return platform::AlertController::visibleAlert();
    }
    bool checked(platform::ImageView* mark) const { return screen->isChecked(mark); }
    // Links that are not local files give an empty path here, so web pages do not count for a
    // suffix.
    int openedWithSuffix(const QString& suffix) const {
        return int(std::count_if(opened.begin(), opened.end(), [&](const QUrl& url) { return url.toLocalFile().endsWith(suffix); }));
    }

    RecordingFaceBook faceBook;
    std::unique_ptr<platform::Window> window;
    ShareViewController* screen = nullptr;
    std::vector<QUrl> opened;
    bool canOpenInstagram = true;
};

TEST_F(ShareScreenTest, RunsCheckedTargetsInFixedOrderWhateverTheTapOrder) {
    TwitterEngine::sharedInstance().set_TwitterAccount({QStringLiteral("twitter"), QStringLiteral("ann")});
    // Tapped in the reverse of the expected order, so a list that followed the taps would fail.
    // setTaskList is then called directly, which builds the list without starting a run.
    for (QSButton* button : {screen->instaBtn(), screen->mailBtn(), screen->twitterBtn(), screen->faceBookBtn()}) tap(button);
    screen->setTaskList();
    EXPECT_EQ(screen->taskList(), (QStringList{"facebook_task", "twitter_task", "Email_task", "Insta_task"}));
}

TEST_F(ShareScreenTest, MailAndInstagramTogglesAreRememberedAcrossReopening) {
    tap(screen->mailBtn());
    // Two taps on Instagram put it on and off again, so the stored value must be false, while mail
    // with its single tap stays true.
    tap(screen->instaBtn());
    tap(screen->instaBtn());
    EXPECT_TRUE(platform::UserDefaults::standard().getBool(QStringLiteral("Email_Checked")));
    EXPECT_FALSE(platform::UserDefaults::standard().getBool(QStringLiteral("Insta_Checked")));
    // Takes the old screen out of the window first, so the new one can know the state only from
    // the stored settings.
    window->setRootViewController(nullptr);
    open();
    EXPECT_TRUE(checked(screen->mailCheckedImg()));
    EXPECT_FALSE(checked(screen->instaCheckedImg()));
}

// The text field still shows its placeholder at the first accept, and that text must not be posted
// as a caption. The second accept sends 120 characters, more than Twitter's limit of 90, to show
// that Facebook's text is not cut.
TEST_F(ShareScreenTest, FacebookGetsWholeCaptionAndPlaceholderPostsEmpty) {
    tap(screen->faceBookBtn());
    tap(screen->acceptBtn());
    ASSERT_EQ(faceBook.captions.size(), 1u);
    EXPECT_EQ(faceBook.captions[0], QString());
    // Facebook's answer ends the first run; without it the second accept would be ignored.
    faceBook.delegate->didFBReceiveResponse(QStringLiteral("refused"));
    drainMainQueue();

    const QString longCaption(120, QLatin1Char('a'));
    screen->textView()->setText(longCaption);
    tap(screen->acceptBtn());
    ASSERT_EQ(faceBook.captions.size(), 2u);
    EXPECT_EQ(faceBook.captions[1], longCaption);
}

// The limit counts whole characters, not UTF-16 units. The emoji takes two units, so 89 letters
// and one emoji are 90 characters in 91 units and are kept complete, while the b behind them is
// dropped. A hundred emoji are cut to 90, which is 180 units. A text below the limit stays as it
// is.
TEST_F(ShareScreenTest, TwitterCutKeepsWholeCharacters) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case { QString text; QString expected; };
    const Case cases[] = {
        {QString(120, 'a'), QString(90, 'a')},
        {QString(89, 'a') + emoji + "b", QString(89, 'a') + emoji},
        {QString(10, 'a'), QString(10, 'a')},
        {emoji.repeated(100), emoji.repeated(90)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareViewController::leadingCharacters(c.text, ShareViewController::kTwitterCaptionLimit), c.expected);
    }
}

TEST_F(ShareScreenTest, TheEditedMailGoesToTheMailProgramThenInstagramGetsAValidHandOffFile) {
    // A file left from an earlier run would satisfy the checks at the end, so it is removed first.
    QFile::remove(ShareViewController::instagramFilePath());
    tap(screen->mailBtn());
    tap(screen->instaBtn());
    tap(screen->acceptBtn());
    platform::MailComposeViewController* composer = presentedComposer();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->subject(), QStringLiteral("Multiplo Picture"));
    EXPECT_EQ(composer->messageBody(), QStringLiteral("Image from Multiplo"));
    // While the composer is open the mail task has not ended, so Instagram must not have started.
    EXPECT_EQ(openedWithSuffix(QStringLiteral("123.igo")), 0);
    typeInto(composer->toField(), QStringLiteral("friend@example.org"));
    typeInto(composer->subjectField(), QStringLiteral("Look, three of me"));
    tap(buttonTitled(composer->view(), QStringLiteral("Send")));

    // Instagram's file being opened shows that the mail task has ended and the next one has run.
    ASSERT_TRUE(settleUntil([this] { return openedWithSuffix(QStringLiteral("123.igo")) == 1; }));
    EXPECT_EQ(mailKindsAsked, std::vector<QString>{QStringLiteral("message/rfc822")});
    ASSERT_EQ(openedWithSuffix(QStringLiteral(".eml")), 1);
    // The count checked just above is exactly 1, so the search finds an entry and its result can
    // be used directly.
    QFile mail(std::find_if(opened.begin(), opened.end(), [](const QUrl& url) {
                   return url.toLocalFile().endsWith(QStringLiteral(".eml"));
               })->toLocalFile());
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QByteArray message = mail.readAll();
    EXPECT_TRUE(message.contains("To: friend@example.org\r\n"));
    EXPECT_TRUE(message.contains("Subject: Look, three of me\r\n"));
    EXPECT_TRUE(message.contains("filename=\"Multiplo.jpg\""));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    QFile file(ShareViewController::instagramFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is decoded as a JPEG in spite of its other suffix, and its size shows that it is
    // the result picture.
    EXPECT_EQ(platform::JpegCodec::decode(file.readAll()).size(), QSize(90, 60));
    ASSERT_NE(screen->instagramHandOff(), nullptr);
    EXPECT_EQ(screen->instagramHandOff()->typeIdentifier(), QStringLiteral("com.instagram.camera"));
    EXPECT_EQ(screen->instagramHandOff()->annotation().value("InstagramCaption").toString(), QStringLiteral("#multiplo\n"));
    EXPECT_FALSE(screen->isRunUnderWay());
}

TEST_F(ShareScreenTest, AMailNoProgramTakesIsToldAsFailedAndInstagramStillRuns) {
    // The finder now answers that no program takes the mail. The send must end in an alert and
    // open no mail file, and the run must still go on to Instagram.
    mailProgram = false;
    tap(screen->mailBtn());
    tap(screen->instaBtn());
    tap(screen->acceptBtn());
    platform::MailComposeViewController* composer = presentedComposer();
    ASSERT_NE(composer, nullptr);
    tap(buttonTitled(composer->view(), QStringLiteral("Send")));
    // The composer has to leave first, which needs the stepped clock; waitForAlert alone does not
    // move it.
    settleUntil([] { return platform::AlertController::visibleAlert() != nullptr; });
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Mail"));
    EXPECT_EQ(openedWithSuffix(QStringLiteral(".eml")), 0);
    EXPECT_TRUE(settleUntil([this] { return openedWithSuffix(QStringLiteral("123.igo")) == 1; }));
}

TEST_F(ShareScreenTest, WithoutAnInstagramProgramInstallOpensInstagramsWebPage) {
    canOpenInstagram = false;
    QFile::remove(ShareViewController::instagramFilePath());
    tap(screen->instaBtn());
    tap(screen->acceptBtn());
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Instagram"));
    // The picture file is written even though no program can take it; the alert comes on top of
    // that.
    EXPECT_TRUE(QFile::exists(ShareViewController::instagramFilePath()));
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[1].title, QStringLiteral("Install"));
    // Button 1 is "Install". The web page has to be the last link opened.
    alert->pressButton(1);
    drainMainQueue();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), ShareSettings::instagramWebPage());
    EXPECT_EQ(opened.back().host(), QStringLiteral("www.instagram.com"));
}

TEST_F(ShareScreenTest, SeveralAccountsAreOfferedAndTheChosenOneIsSet) {
    const std::vector<platform::DeviceAccount> accounts = {
        {"twitter", "ann"}, {"twitter", "bob"}, {"twitter", "cid"}};
    // Hands the list over directly, without asking for accounts. Cancel takes place 0 in the
    // alert, so the account at place i is button i + 1: button 2 is bob, who is second in the
    // list.
    screen->didGetAccountList(accounts);
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actions().size(), 4u);
    EXPECT_EQ(alert->actions()[0].title, QStringLiteral("Cancel"));
    EXPECT_EQ(alert->actions()[2].title, QStringLiteral("bob"));
    alert->pressButton(2);
    drainMainQueue();
    EXPECT_EQ(TwitterEngine::sharedInstance().account().userName, QStringLiteral("bob"));
    EXPECT_TRUE(checked(screen->twitterCheckedImg()));
    EXPECT_TRUE(platform::UserDefaults::standard().getBool(QStringLiteral("Twitter_Checked")));
}

TEST_F(ShareScreenTest, NoAccountUnchecksTwitter) {
    // No list at all, as opposed to a list to choose from. The screen must tell the user and leave
    // Twitter unchecked, on screen and in the settings.
    screen->didGetAccountList(std::nullopt);
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Twitter"));
    EXPECT_FALSE(checked(screen->twitterCheckedImg()));
    EXPECT_FALSE(platform::UserDefaults::standard().getBool(QStringLiteral("Twitter_Checked")));
}

TEST_F(ShareScreenTest, FailedFacebookLoginUnchecksBothSocialTargets) {
    // With nobody signed in, the tap starts one login and the mark stays off until the login has
    // worked. The failure is then reported by hand, since the recording engine never answers.
    faceBook.loggedIn = false;
    tap(screen->faceBookBtn());
    EXPECT_EQ(faceBook.logins, 1);
    EXPECT_FALSE(checked(screen->faceBookCheckedImg()));
    screen->didFBNotLogin(false);
    platform::AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Facebook"));
    EXPECT_FALSE(checked(screen->twitterCheckedImg()));
}

// Follows the caption field through one round of editing. The tap empties the placeholder and
// shows the bar. At 91 characters the counter turns red, and after one deletion, at 90, it is
// orange again, so 90 itself is still allowed. Done with an empty field puts the placeholder back
// and hides the bar.
TEST_F(ShareScreenTest, CaptionPlaceholderCounterAndDoneBar) {
    tap(screen->textView());
    EXPECT_EQ(screen->textView()->text(), QString());
    ASSERT_NE(screen->keyboardBar(), nullptr);
    EXPECT_FALSE(screen->keyboardBar()->isHidden());
    screen->textView()->insertText(QString(91, 'x'));
    EXPECT_EQ(screen->textCur()->text(), QStringLiteral("91"));
    EXPECT_EQ(screen->textCur()->textColor(), ShareViewController::kShareRed);
    screen->textView()->deleteBackward();
    EXPECT_EQ(screen->textCur()->textColor(), ShareViewController::kShareOrange);
    screen->textView()->setText(QString());
    screen->itemDoneClicked();
    EXPECT_EQ(screen->textView()->text(), QStringLiteral("Add a Caption"));
    EXPECT_TRUE(screen->keyboardBar()->isHidden());
}

// SetUp has provided a picture, so accept starts enabled; an empty image must switch it off.
TEST_F(ShareScreenTest, AcceptStaysOffUntilThePictureIsKnown) {
    EXPECT_TRUE(screen->acceptBtn()->isEnabled());
    screen->setImage(platform::Image());
    EXPECT_FALSE(screen->acceptBtn()->isEnabled());
}

}  // namespace

namespace {

// Has Facebook answer early and Twitter not until its time-out, so there is a stretch in which one
// task is done and the other still open. In that stretch the overlay must stay up and a second
// accept must start nothing.
TEST_F(ShareScreenTest, TheOverlayStaysUpUntilTheLastTaskAnswersAndAcceptIsIgnoredMeanwhile) {
    addAccount(QStringLiteral("twitter"), QStringLiteral("ann"));
    TwitterEngine::sharedInstance().set_TwitterAccount({QStringLiteral("twitter"), QStringLiteral("ann")});
    server.setResponder([](const HttpRequest&) { return HttpResponse{200, "", true}; });
    // Long enough for the checks in between and well below the 20000 the last wait allows. The
    // base class puts the usual value back afterwards.
    TwitterEngine::sharedInstance().setTimeout(5000);
    tap(screen->faceBookBtn());
    tap(screen->twitterBtn());
    tap(screen->acceptBtn());
    ASSERT_EQ(faceBook.captions.size(), 1u);
    QSIndicator_FullSize& overlay = QSIndicator_FullSize::sharedInstance();
    EXPECT_TRUE(overlay.isAnimating());

    faceBook.delegate->didFBReceiveResponse(QString());
    // Twitter's request reaches the server only after Facebook has answered, which shows that the
    // tasks run one after the other.
    ASSERT_TRUE(pumpUntil([this] { return server.requests().size() == 1; }));
    drainMainQueue(100);
    EXPECT_TRUE(overlay.isAnimating());
    EXPECT_EQ(overlay.superview(), window->view());
    EXPECT_TRUE(screen->isRunUnderWay());

    // Tried in two ways: the direct call goes past the overlay and tests the screen's own guard,
    // while the tap goes through the window, where the overlay lies on top. The counts below must
    // stay at one each.
    screen->onButtonClicked(screen->acceptBtn());
    tap(screen->acceptBtn());
    drainMainQueue(100);
    EXPECT_EQ(faceBook.captions.size(), 1u);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(overlay.isAnimating());

    // The time-out is Twitter's answer: a failure, after which the run is over.
    ASSERT_TRUE(pumpUntil([this] { return !screen->isRunUnderWay(); }, 20000));
    drainMainQueue();
    EXPECT_FALSE(overlay.isAnimating());
    EXPECT_EQ(overlay.superview(), nullptr);
}

}  // namespace
