/*
 * Tests the side panel whose tagged buttons lead to support mail, the maker's pages, rating,
 * further apps and the guide movie. A test opens the panel, hands a button to btnClicked and
 * checks what came out: a recorded address, a presented controller, an alert, an analytics event
 * or a traced failure. The playback factory, resource path, store catalog and network source are
 * set through static calls, so they have to be put back before another test runs. The last test
 * checks the movie player by itself, without the panel.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUrlQuery>

#include "foundation/QSGoogleAnlayticsClient.h"
#include "guides/GuideMoviePresenter.h"
#include "platform/controller/AlertController.h"
#include "platform/view/Button.h"
#include "guides/MakerApps.h"
#include "guides/MoreViewController.h"
#include "guides/QSMoviePlayerController.h"
#include "guides/VimeoHelper.h"
#include "foundation/QSNetworkUtil.h"
#include "ui/QSIndicator_FullSize.h"
#include "platform/AppPaths.h"
#include "platform/mail/MailClient.h"
#include "tests/support/MainQueuePump.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/Control.h"
#include "platform/view/ScrollView.h"
#include "tests/guides/GuideScreenFixture.h"
#include "tests/guides/StoreFakes.h"
#include "ui/QSLabel.h"

namespace {

// Notes the path of each movie it is told to play and never calls the frame callback, so the movie
// file can hold anything. The list belongs to the creator and must outlive the playback.
class RecordingPlayback : public platform::MoviePlayback {
public:
    explicit RecordingPlayback(QStringList* played) : played_(played) {}
    void play(const QUrl& url, std::function<void(const QImage&)>) override { *played_ << url.toLocalFile(); }
    void stop() override {}

private:
    QStringList* played_;
};

class MorePanel : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        GuideScreenFixture::SetUp();
        QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
        analytics.setDefaultTracker(analytics.trackerWithTrackingId("UA-MORE-1"));
        // The factory captures this to reach played, so TearDown clears it before the fixture is
        // destroyed.
        platform::MoviePlayerViewController::setPlaybackFactory(
            [this] { return std::make_unique<RecordingPlayback>(&played); });
    }
    void TearDown() override {
        // A test may end with a failure alert still up; it is closed before the base fixture is
        // torn down.
        if (platform::AlertController* alert = platform::AlertController::visibleAlert()) alert->pressButton(0);
        platform::MoviePlayerViewController::setPlaybackFactory({});
        platform::AppPaths::setResources(QString());
        GuideScreenFixture::TearDown();
    }
    // Shown as the side-panel container shows it: a child of the screen below, over its view.
    MoreViewController* open() {
        auto* home = new platform::ViewController();
        window->setRootViewController(home);
        panel = new MoreViewController();
        home->addChildViewController(panel);
        home->view()->addSubview(panel->view());
        return panel;
    }
    // Calls the handler directly, so a button scrolled out of sight can be pressed as well. The
    // assertion leaves only this helper: on a missing tag the failure is recorded and the calling
    // test goes on.
    void press(int tag) {
        platform::Control* button = panel->buttonWithTag(tag);
        ASSERT_TRUE(button) << tag;
        panel->btnClicked(button);
    }
    static QStringList events() {
        QStringList actions;
        for (const QString& hit : QSGoogleAnlayticsClient::sharedInstance().pendingHits()) {
            const QUrlQuery fields(hit);
            if (fields.queryItemValue("t") == "event") actions << fields.queryItemValue("ea");
        }
        return actions;
    }
    QPointer<MoreViewController> panel;
    QStringList played;
};

TEST_F(MorePanel, FillsTheWindowHeightAndShowsTheVersion) {
    platform::LayoutLoader::clearRequestedNames();
    open();
    EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({"MoreViewController"}));
    EXPECT_EQ(panel->view()->frame(), QRectF(0, 0, 260, 568));
    EXPECT_EQ(panel->scroll()->frame(), QRectF(0, 0, 260, 568));
    EXPECT_EQ(panel->scroll()->contentSize(), panel->contentView()->bounds().size());
    EXPECT_EQ(panel->versionLabel()->text(), "2.3.0");
    for (int tag = 1; tag <= 10; ++tag) EXPECT_TRUE(panel->buttonWithTag(tag)) << tag;
    // The maker's apps show icons of their own, not placeholder texts.
    for (int app = 0; app < 4; ++app) {
        auto* button = qobject_cast<platform::Button*>(panel->buttonWithTag(MoreViewController::kTagFirstApp + app));
        ASSERT_TRUE(button) << app;
        EXPECT_FALSE(button->currentImage().isNull()) << app;
        EXPECT_FALSE(button->currentTitle().startsWith("APP")) << app;
    }
}

TEST_F(MorePanel, TheSupportMailCarriesTheVersionOrIsNotOfferedWithoutAMailClient) {
    {
        // This opener accepts only http and https, so a mailto address has no taker and nothing
        // may be presented. The braces end its life before the second opener is created.
        RecordingUrlOpener noMail({"http", "https"});
        open();
        press(MoreViewController::kTagMail);
        EXPECT_EQ(panel->presentedViewController(), nullptr);
    }
    RecordingUrlOpener opener;
    press(MoreViewController::kTagMail);
    auto* mail = dynamic_cast<platform::MailComposeViewController*>(panel->presentedViewController());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject(), "[Multiplo v2.3.0]");
    EXPECT_EQ(mail->toRecipients(), QStringList({MakerApps::kSupportAddress}));
    // The copy field holds one empty entry, which must not turn into a cc item in the address that
    // is finally opened.
    EXPECT_EQ(mail->ccRecipients(), QStringList({""}));
    EXPECT_EQ(mail->messageBody(), "Any Question : ");
    EXPECT_FALSE(mail->isHTML());
    advance(0.31);
    platform::MailClient::setFinder([](const QString&, platform::MailClient::Answer answer) { answer(true); });
    mail->send();
    // The condition also moves the clock, 0.05 s a pass, so that the dismissal of the mail sheet
    // can run out while the queue is being served.
    testing_support::pumpUntil([&] {
        advance(0.05);
        return panel->presentedViewController() == nullptr;
    });
    platform::MailClient::setFinder({});
    EXPECT_EQ(panel->presentedViewController(), nullptr);
    ASSERT_EQ(opener.opened.size(), 1);
    const QUrl sent(opener.opened[0]);
    EXPECT_EQ(sent.scheme(), "mailto");
    EXPECT_EQ(sent.path(), MakerApps::kSupportAddress);
    // FullyDecoded turns percent escapes back into the blank and brackets of the subject before
    // the comparison.
    EXPECT_EQ(QUrlQuery(sent).queryItemValue("subject", QUrl::FullyDecoded), "[Multiplo v2.3.0]");
    EXPECT_FALSE(QUrlQuery(sent).hasQueryItem("cc"));
}

TEST_F(MorePanel, TheMakersPagesOpenInTheirAppsOrOnTheWeb) {
    {
        RecordingUrlOpener webOnly({"http", "https"});
        open();
        captureTraces();
        press(MoreViewController::kTagSocial);
        press(MoreViewController::kTagMicroblog);
        press(MoreViewController::kTagPhotos);
        EXPECT_EQ(webOnly.opened, QStringList({MakerApps::kSocialWebPage, MakerApps::kMicroblogWebPage,
                                               MakerApps::kPhotoWebPage}));
        EXPECT_EQ(countTraces("no facebook app"), 1);
    }
    // With fb and instagram accepted, the same buttons build app addresses from the page id and
    // the account name. The event does not depend on the route: fb_like and go_instagram are each
    // listed once for the web and once for the app.
    RecordingUrlOpener withApps({"http", "https", "fb", "instagram"});
    press(MoreViewController::kTagSocial);
    press(MoreViewController::kTagPhotos);
    EXPECT_EQ(withApps.opened, QStringList({QString("fb://profile/") + MakerApps::kSocialPageId,
                                            QString("instagram://user?username=") + MakerApps::kPhotoAccount}));
    EXPECT_EQ(events(), QStringList({"fb_like", "go_twitter", "go_instagram", "fb_like", "go_instagram"}));
}

// A desktop opens web addresses, not a phone store's own scheme.
TEST_F(MorePanel, RatingOpensTheStoresWebPage) {
    RecordingUrlOpener opener({"http", "https"});
    open();
    press(MoreViewController::kTagRate);
    ASSERT_EQ(opener.opened, QStringList({MakerApps::kRateWebPage}));
    EXPECT_EQ(QUrl(opener.opened[0]).scheme(), "https");
    // Comparing hosts ties the rating page to the same store as the promoted apps.
    EXPECT_EQ(QUrl(opener.opened[0]).host(), QUrl(MakerApps::kPromoted[0].webAddress).host());
    EXPECT_EQ(events(), QStringList({"rate"}));
}

TEST_F(MorePanel, TheMakersAppsGoToTheStoreSheetAndAnUnknownTagFails) {
    RecordingUrlOpener opener;
    open();
    // No catalog is set yet, so this press goes to the web. The offset from kTagFirstApp is the
    // index into kPromoted: + 3 opens entry 3.
    press(MoreViewController::kTagFirstApp + 3);
    EXPECT_EQ(opener.opened, QStringList({MakerApps::kPromoted[3].webAddress}));
    auto store = std::make_shared<HeldStoreCatalog>();
    platform::StoreProductSheet::setCatalog(store);
    press(MoreViewController::kTagFirstApp);
    EXPECT_EQ(store->requested, std::vector<long long>({MakerApps::kPromoted[0].storeId}));
    // The held lookup is answered so that it does not stay open past the test; TearDown closes an
    // alert that it raises.
    store->answer(false);
    advance(0.01);
    // TearDown in this fixture does not touch the catalog. Left in place, it would turn later app
    // presses into store lookups.
    platform::StoreProductSheet::setCatalog(nullptr);
    platform::Control* rate = panel->buttonWithTag(MoreViewController::kTagRate);
    // 42 matches no action, so btnClicked has to trace a failure and not fall through to some
    // default.
    rate->setTag(42);
    captureTraces();
    panel->btnClicked(rate);
    EXPECT_EQ(countTraces("Failed Line:"), 1);
}

TEST_F(MorePanel, TheGuideMoviePlaysFromTheResourcesWhenItIsThere) {
    open();
    // The movie is looked up when asked for; the interface file came from the real resources.
    testing_support::TempDir resources;
    // The temporary folder starts empty, so the first press finds no movie and the second one,
    // after the file is written, does.
    platform::AppPaths::setResources(resources.path());
    press(MoreViewController::kTagGuide);
    EXPECT_EQ(panel->presentedViewController(), nullptr);
    EXPECT_TRUE(played.isEmpty());
    // Without the movie the user is told so.
    platform::AlertController* missing = platform::AlertController::visibleAlert();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->message(), GuideMoviePresenter::kMissingMessage);
    missing->pressButton(0);
    advance(0.5);

    QFile movie(resources.file("mx_pro_final.mp4"));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("not really a movie");
    movie.close();
    press(MoreViewController::kTagGuide);
    auto* player = dynamic_cast<QSMoviePlayerController*>(panel->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->contentURL().toLocalFile(), resources.file("mx_pro_final.mp4"));
    EXPECT_EQ(player->view()->backgroundColor(), QColor(Qt::black));
    advance(0.31);
    EXPECT_EQ(played, QStringList({resources.file("mx_pro_final.mp4")}));
    // Two events for two presses: a press is reported even when the movie is missing.
    EXPECT_EQ(events(), QStringList({"movie_guide", "movie_guide"}));
    player->dismissMovie();
    advance(0.31);
    EXPECT_EQ(panel->presentedViewController(), nullptr);
}

TEST_F(MorePanel, StreamingTheGuideFallsBackToTheBundledMovie) {
    open();
    testing_support::TempDir resources;
    platform::AppPaths::setResources(resources.path());
    QFile movie(resources.file("mx_pro_final.mp4"));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("frames");
    movie.close();

    // Offline: the bundled movie at once, without the busy overlay.
    QSNetworkUtil::setFlagsSource([] { return std::optional<QSNetworkUtil::ReachabilityFlags>(); });
    panel->showMovieGuide();
    EXPECT_EQ(QSIndicator_FullSize::sharedInstance().superview(), nullptr);
    auto* player = dynamic_cast<QSMoviePlayerController*>(panel->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->contentURL().isLocalFile());
    player->dismissMovie();
    advance(0.31);

    // Online without a web engine: the search fails, the overlay goes and the bundled one plays.
    QSNetworkUtil::setFlagsSource([] { return std::optional<QSNetworkUtil::ReachabilityFlags>({true, false, false}); });
    panel->showMovieGuide();
    // The failed search is reported through the main queue, so the overlay is up before the
    // draining and gone after it.
    EXPECT_NE(QSIndicator_FullSize::sharedInstance().superview(), nullptr);
    testing_support::drainMainQueue(10);
    EXPECT_EQ(QSIndicator_FullSize::sharedInstance().superview(), nullptr);
    // The earlier player has been dismissed, so the pointer is fetched again before use.
    player = dynamic_cast<QSMoviePlayerController*>(panel->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->contentURL().isLocalFile());
    player->dismissMovie();
    advance(0.31);

    // A found stream plays full screen.
    panel->finishedGetVimeoURL(QString("https://") + VimeoHelper::kMediaHost + "/v/guide.mp4");
    player = dynamic_cast<QSMoviePlayerController*>(panel->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->contentURL().host(), VimeoHelper::kMediaHost);
    EXPECT_EQ(player->controlStyle(), platform::MoviePlayerViewController::ControlStyle::Fullscreen);
    // The source is static, so the pretended online state must not reach later tests.
    QSNetworkUtil::setFlagsSource({});
}

TEST(QSMoviePlayer, AnswersLandscapeOnlyAndTellsOnlyADelegate) {
    QSMoviePlayerController player(QUrl::fromLocalFile("/nowhere/movie.mp4"));
    EXPECT_FALSE(player.shouldAutorotate());
    // 8 has a single bit set, so the mask names one orientation, while the question per
    // orientation accepts both landscapes. The two answers differ and are pinned separately.
    EXPECT_EQ(player.supportedInterfaceOrientations(), 8u);
    EXPECT_TRUE(player.shouldAutorotateToInterfaceOrientation(QSMoviePlayerController::OrientationLandscapeLeft));
    EXPECT_TRUE(player.shouldAutorotateToInterfaceOrientation(QSMoviePlayerController::OrientationLandscapeRight));
    EXPECT_FALSE(player.shouldAutorotateToInterfaceOrientation(QSMoviePlayerController::OrientationPortrait));
    EXPECT_FALSE(player.shouldAutorotateToInterfaceOrientation(QSMoviePlayerController::OrientationPortraitUpsideDown));
    // No delegate is set yet, so the callback has to do nothing instead of following a null
    // pointer.
    player.closeMovieCallBack();
    struct Closer : QSMoviePlayerDelegate {
        void dismissMovie() override { ++calls; }
        int calls = 0;
    } closer;
    // The base class can itself serve as a delegate, so overriding dismissMovie is optional. The
    // final count of 1 comes from closer alone.
    QSMoviePlayerDelegate silent;
    player.setDelegate(&silent);
    player.closeMovieCallBack();
    player.setDelegate(&closer);
    player.closeMovieCallBack();
    EXPECT_EQ(closer.calls, 1);
}

}  // namespace
