#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/JpegCodec.h"
#include "platform/MainQueue.h"
#include "share/TwitterEngine.h"
#include "tests/share/MultipartBody.h"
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
    void didTWReceiveResponse(const QString& error) override {
        responses.push_back(error);
        onMainThread = onMainThread && platform::MainQueue::isMainThread();
    }
    size_t listCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return lists.size();
    }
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
    TwitterEngineTest() {
        engine.initialize();
        engine.setTwitterEngineDelegate(&delegate);
    }
    ~TwitterEngineTest() override {
        engine.setTwitterEngineDelegate(nullptr);
        engine.initialize();
    }

    void chooseAccount() {
        addAccount(QStringLiteral("twitter"), QStringLiteral("alice"));
        engine.set_TwitterAccount({QStringLiteral("twitter"), QStringLiteral("alice")});
    }
    void postAndWait(const QString* caption, const platform::Image& picture) {
        const size_t before = delegate.responses.size();
        if (caption) engine.set_Discription(*caption);
        engine.twittImage(picture);
        ASSERT_TRUE(pumpUntil([&] { return delegate.responses.size() > before; }));
    }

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
    EXPECT_EQ(request.headers.value("authorization"), "Bearer token-alice");
    const QList<FormPart> parts = parseMultipart(request.headers.value("content-type"), request.body);
    ASSERT_EQ(parts.size(), 2);
    const FormPart* status = partNamed(parts, "status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(QString::fromUtf8(status->body), QStringLiteral("Three of me @Quillsoft #Multiplo"));
    const FormPart* media = partNamed(parts, "media[]");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->contentType(), "image/jpeg");
    EXPECT_EQ(media->fileName(), "image.jpg");
    EXPECT_EQ(platform::JpegCodec::readSize(media->body), QSize(64, 48));
    EXPECT_EQ(delegate.responses, std::vector<QString>{QString()});
    EXPECT_TRUE(delegate.onMainThread);
}

TEST_F(TwitterEngineTest, EachPostForgetsItsCaptionSoTheNextOneCarriesOnlyTheTags) {
    chooseAccount();
    const QString first = QStringLiteral("first");
    postAndWait(&first, solidPicture(8, 8));
    postAndWait(nullptr, solidPicture(8, 8));
    const QString empty;
    postAndWait(&empty, solidPicture(8, 8));

    ASSERT_EQ(server.requests().size(), 3u);
    const QStringList expected = {QStringLiteral("first @Quillsoft #Multiplo"), QStringLiteral(" @Quillsoft #Multiplo"),
                                  QStringLiteral(" @Quillsoft #Multiplo")};
    for (int i = 0; i < 3; ++i) {
        const HttpRequest& request = server.requests()[static_cast<size_t>(i)];
        const QList<FormPart> parts = parseMultipart(request.headers.value("content-type"), request.body);
        ASSERT_NE(partNamed(parts, "status"), nullptr);
        EXPECT_EQ(QString::fromUtf8(partNamed(parts, "status")->body), expected[i]) << i;
    }
}

TEST_F(TwitterEngineTest, AnErrorStatusFromTheServiceIsReportedAsAFailedPost) {
    chooseAccount();
    for (const int status : {401, 403, 500}) {
        server.setResponder([status](const HttpRequest&) { return HttpResponse{status, "denied"}; });
        postAndWait(nullptr, solidPicture(8, 8));
        EXPECT_TRUE(delegate.responses.back().contains(QString::number(status))) << status;
    }
}

TEST_F(TwitterEngineTest, WithoutAChosenAccountThePostOffersTheListAndEndsAsFailedWithoutSending) {
    addAccount(QStringLiteral("twitter"), QStringLiteral("bob"));
    postAndWait(nullptr, solidPicture(8, 8));

    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(delegate.responses.back().isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 1; }));
    ASSERT_TRUE(delegate.lastList().has_value());
    EXPECT_EQ(delegate.lastList()->at(0).userName, QStringLiteral("bob"));
}

TEST_F(TwitterEngineTest, PrepareOffersOnlyAccountsWithCredentialsAndNoneWhenRefused) {
    engine.prepare();
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 1; }));
    EXPECT_FALSE(delegate.lastList().has_value());

    addAccount(QStringLiteral("twitter"), QStringLiteral("alice"));
    addAccount(QStringLiteral("twitter"), QStringLiteral("carol"));
    secure->remove(platform::DeviceAccount{QStringLiteral("twitter"), QStringLiteral("carol")}.credentialKey());
    engine.prepare();
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 2; }));
    ASSERT_TRUE(delegate.lastList().has_value());
    ASSERT_EQ(delegate.lastList()->size(), 1u);
    EXPECT_EQ(delegate.lastList()->at(0).userName, QStringLiteral("alice"));

    platform::UserDefaults::standard().setBool(QStringLiteral("Accounts/twitter_refused"), true);
    engine.prepare();
    ASSERT_TRUE(pumpUntil([&] { return delegate.listCount() == 3; }));
    EXPECT_FALSE(delegate.lastList().has_value());
}

TEST_F(TwitterEngineTest, AccountByIndexStaysInsideTheList) {
    addAccount(QStringLiteral("twitter"), QStringLiteral("alice"));
    EXPECT_FALSE(engine.setAccountByIdx(1));
    EXPECT_FALSE(engine.setAccountByIdx(-1));
    EXPECT_FALSE(engine.isPrepared());
    EXPECT_TRUE(engine.setAccountByIdx(0));
    EXPECT_EQ(engine.account().userName, QStringLiteral("alice"));
}

}  // namespace
