/*
 * Drives the process-wide TwitterEngine against a test HTTP server and checks what was sent, what
 * the delegate heard and which alert is showing. A posting test usually chooses an account and
 * calls postAndWait, which pumps the main queue until the recording delegate has a new response;
 * the test then reads the requests the server kept. An empty response string stands for success,
 * and a failed post gives one with text. The engine outlives every fixture, so construction and
 * destruction both call initialize() and change the delegate.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/JpegCodec.h"
#include "platform/MainQueue.h"
#include "platform/DeviceProfile.h"
#include "platform/controller/AlertController.h"
#include "platform/view/Window.h"
#include "share/TwitterEngine.h"
#include "tests/share/MultipartBody.h"
#include "tests/platform/accounts/OAuthCheck.h"
#include "tests/share/ShareTestSupport.h"
#include "tests/support/MainQueuePump.h"

using namespace testing_support;

namespace {

class RecordingTwitterDelegate : public TwitterEngineDelegate {
public:
    void didGetAccountList(const TwitterAccountList& accounts) override {
        std::lock_guard<std::mutex> lock(mutex);
        lists.push_back(accounts);
    }
    // Takes no lock, unlike the list callback: responses is read directly by the tests while they
    // pump the main queue, so this has to arrive on that same thread. The flag is and-ed, so a
    // single call from elsewhere leaves it false for good.
    void didTWReceiveResponse(const QString& error) override {
        responses.push_back(error);
        onMainThread = onMainThread && platform::MainQueue::isMainThread();
    }
    size_t listCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return lists.size();
    }
    // Returns a copy, so the caller can inspect it after the lock is released. There must be at
    // least one list already, which is why tests wait on listCount() first.
    TwitterAccountList lastList() {
        std::lock_guard<std::mutex> lock(mutex);
        return lists.back();
    }

    std::mutex mutex;
    std::vector<TwitterAccountList> lists;
    std::vector<QString> responses;
    bool onMainThread = true;
};

class TwitterEngineTest : public ::testing::Test, public ShareFixtureBase {
protected:
    // The engine is the process's one: each test starts it with no account chosen.
    TwitterEngineTest() : window(*platform::DeviceProfile::named(QStringLiteral("phone5"))) {
        window.makeKey();
        engine.initialize();
        engine.setTwitterEngineDelegate(&delegate);
    }
    ~TwitterEngineTest() override {
        // The delegate is a member of this fixture and dies with it, while the engine lives on;
        // without this the engine would keep a dangling pointer.
        engine.setTwitterEngineDelegate(nullptr);
        engine.initialize();
    }

    void chooseAccount() {
        addAccount(QStringLiteral("twitter"), QStringLiteral("alice"));
        engine.set_TwitterAccount({QStringLiteral("twitter"), QStringLiteral("alice")});
    }
    // A null caption means set_Discription is not called at all, which differs from passing an
    // empty one. The response count is taken before posting, so an answer to an earlier post
    // cannot end the wait. A time-out fails the test but returns only from this helper, not from
    // the calling test.
    void postAndWait(const QString* caption, const platform::Image& picture) {
        const size_t before = delegate.responses.size();
        if (caption) engine.set_Discription(*caption);
        engine.twittImage(picture);
        ASSERT_TRUE(pumpUntil([&] { return delegate.responses.size() > before; }));
    }

    platform::Window window;
    TwitterEngine& engine = TwitterEngine::sharedInstance();
    RecordingTwitterDelegate delegate;
};

TEST_F(TwitterEngineTest, PostsOneSignedJpegPartWithTheCaptionAndTheTags) {
    chooseAccount();
    const QString caption = QStringLiteral("Three of me");
    postAndWait(&caption, solidPicture(64, 48));

    ASSERT_EQ(server.requests().size(), 1u);
    const HttpRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/1.1/statuses/update_with_media.json");
    const OAuthHeader oauth = OAuthHeader::parse(request.headers.value("authorization"));
    EXPECT_EQ(oauth.fields.value("oauth_consumer_key"), kConsumerKey);
    EXPECT_EQ(oauth.fields.value("oauth_token"), QStringLiteral("token-alice"));
    EXPECT_EQ(oauth.fields.value("oauth_signature_method"), QStringLiteral("HMAC-SHA1"));
    // The signature covers the request address, so it is recomputed here from the server's base
    // URL and the target actually received, with the consumer secret and the account's own secret.
    const QUrl address(server.baseUrl() + QString::fromLatin1(request.target));
    EXPECT_EQ(oauth.fields.value("oauth_signature").toLatin1(),
              oauth.expectedSignature("POST", address, kConsumerSecret, QStringLiteral("secret-alice")));
    const QList<FormPart> parts = parseMultipart(request.headers.value("content-type"), request.body);
    ASSERT_EQ(parts.size(), 2);
    // The account's token travels in the Authorization header only, never as a form part.
    EXPECT_EQ(partNamed(parts, "access_token"), nullptr);
    const FormPart* status = partNamed(parts, "status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(QString::fromUtf8(status->body), QStringLiteral("Three of me @Quillsoft #Multiplo"));
    const FormPart* media = partNamed(parts, "media[]");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->contentType(), "image/jpeg");
    EXPECT_EQ(media->fileName(), "image.jpg");
    // Reads the size back from the uploaded bytes, which shows that the part holds a JPEG of the
    // original 64 by 48 picture and not just the right content type.
    EXPECT_EQ(platform::JpegCodec::readSize(media->body), QSize(64, 48));
    EXPECT_EQ(delegate.responses, std::vector<QString>{QString()});
    EXPECT_TRUE(delegate.onMainThread);
}

TEST_F(TwitterEngineTest, EachPostForgetsItsCaptionSoTheNextOneCarriesOnlyTheTags) {
    chooseAccount();
    const QString first = QStringLiteral("first");
    postAndWait(&first, solidPicture(8, 8));
    // No caption is set for this second post, so "first" would show up again here if the engine
    // kept it.
    postAndWait(nullptr, solidPicture(8, 8));
    const QString empty;
    postAndWait(&empty, solidPicture(8, 8));

    ASSERT_EQ(server.requests().size(), 3u);
    // The tags are appended with their leading space even when the caption is empty, so the second
    // and third texts begin with a space.
    const QStringList expected = {QStringLiteral("first @Quillsoft #Multiplo"), QStringLiteral(" @Quillsoft #Multiplo"),
                                  QStringLiteral(" @Quillsoft #Multiplo")};
    for (int i = 0; i < 3; ++i) {
        const HttpRequest& request = server.requests()[static_cast<size_t>(i)];
        const QList<FormPart> parts = parseMultipart(request.headers.value("content-type"), request.body);
        ASSERT_NE(partNamed(parts, "status"), nullptr);
        EXPECT_EQ(QString::fromUtf8(partNamed(parts, "status")->body), expected[i]) << i;
    }
}

TEST_F(TwitterEngineTest, AFailedPostIsReportedAndShownInTheTwitterAlert) {
    chooseAccount();
    for (const int status : {401, 403, 500}) {
        server.setResponder([status](const HttpRequest&) { return HttpResponse{status, "denied"}; });
        postAndWait(nullptr, solidPicture(8, 8));
        EXPECT_TRUE(delegate.responses.back().contains(QString::number(status))) << status;
        // The alert is waited for separately, since the delegate's response may arrive before it
        // is on screen.
        ASSERT_TRUE(pumpUntil([] { return platform::AlertController::visibleAlert() != nullptr; }));
        platform::AlertController* alert = platform::AlertController::visibleAlert();
        EXPECT_EQ(alert->alertTitle(), QStringLiteral("Twitter"));
        EXPECT_TRUE(alert->message().startsWith(QStringLiteral("Image upload failed.\n")));
        // Dismisses the alert; if it stayed visible, the next status's wait would be met by this
        // old one.
        alert->pressButton(0);
    }
    // Status 200 alone does not make a success: this reply still has to end in a response with
    // error text.
    server.setResponder([](const HttpRequest&) { return HttpResponse{200, "", true}; });
    engine.setTimeout(300);
    postAndWait(nullptr, solidPicture(8, 8));
    EXPECT_FALSE(delegate.responses.back().isEmpty());
}

TEST_F(TwitterEngineTest, WithoutTheApplicationsKeyNothingIsSentAndTheAlertNamesTheBuildSettings) {
    ShareSettings::overrideForThisProcess(QStringLiteral("TwitterConsumerKey"), QString());
    // If a key is still reported after the override, the missing-key path cannot be reached, so
    // the test is skipped.
    if (!ShareSettings::twitterConsumerKey().isEmpty()) GTEST_SKIP() << "this build has a Twitter key";
    chooseAccount();
    postAndWait(nullptr, solidPicture(8, 8));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(delegate.responses.back().contains(QStringLiteral("MX_TWITTER_CONSUMER_KEY")));
    ASSERT_TRUE(pumpUntil([] { return platform::AlertController::visibleAlert() != nullptr; }));
    EXPECT_TRUE(platform::AlertController::visibleAlert()->message().contains(QStringLiteral("MX_TWITTER_CONSUMER_KEY")));
}

TEST_F(TwitterEngineTest, PostsGoToTheHostFixedWhenBuildingNotToOneFromTheSettingsFile) {
    LoopbackHttpServer named;
    // The settings entry points at a second live server, so a post that followed it would be
    // recorded there instead of simply failing.
    ShareSettings::setValue(QStringLiteral("TwitterHost"), named.baseUrl());
    chooseAccount();
    postAndWait(nullptr, solidPicture(8, 8));
    EXPECT_TRUE(named.requests().empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(TwitterEngineTest, WithoutAChosenAccountThePostOffersTheListAndEndsAsFailedWithoutSending) {
    addAccount(QStringLiteral("twitter"), QStringLiteral("bob"));
    postAndWait(nullptr, solidPicture(8, 8));

    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(delegate.responses.back().isEmpty());
    // The account list comes through its own callback, so it gets its own wait after the failed
    // response.
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 1; }));
    ASSERT_TRUE(delegate.lastList().has_value());
    EXPECT_EQ(delegate.lastList()->at(0).userName, QStringLiteral("bob"));
}

TEST_F(TwitterEngineTest, PrepareOffersOnlyAccountsWithCredentialsAndNoneWhenRefused) {
    engine.prepare();
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 1; }));
    // With no accounts the delegate is still called, but with an empty optional rather than a list
    // of size zero.
    EXPECT_FALSE(delegate.lastList().has_value());

    addAccount(QStringLiteral("twitter"), QStringLiteral("alice"));
    addAccount(QStringLiteral("twitter"), QStringLiteral("carol"));
    // Carol's account stays registered and only her stored credential goes, so the list must
    // shrink from two names to alice alone.
    secure->remove(platform::DeviceAccount{QStringLiteral("twitter"), QStringLiteral("carol")}.credentialKey(), {});
    engine.prepare();
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 2; }));
    ASSERT_TRUE(delegate.lastList().has_value());
    ASSERT_EQ(delegate.lastList()->size(), 1u);
    EXPECT_EQ(delegate.lastList()->at(0).userName, QStringLiteral("alice"));

    // Alice still has her credential here, so the refusal flag by itself must turn the answer back
    // into an empty optional. List counts add up over the test: 1, 2, then 3.
    platform::UserDefaults::standard().setBool(QStringLiteral("Accounts/twitter_refused"), true);
    engine.prepare();
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 3; }));
    EXPECT_FALSE(delegate.lastList().has_value());
}

TEST_F(TwitterEngineTest, AccountByIndexStaysInsideTheList) {
    addAccount(QStringLiteral("twitter"), QStringLiteral("alice"));
    // With one account only index 0 is valid: 1 is just past the end and -1 just before the start.
    // Neither rejected call may leave an account chosen, which isPrepared() confirms.
    EXPECT_FALSE(engine.setAccountByIdx(1));
    EXPECT_FALSE(engine.setAccountByIdx(-1));
    EXPECT_FALSE(engine.isPrepared());
    EXPECT_TRUE(engine.setAccountByIdx(0));
    EXPECT_EQ(engine.account().userName, QStringLiteral("alice"));
}

}  // namespace
