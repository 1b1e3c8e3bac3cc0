/*
 * Drives the Facebook sharing code from the choice of engine to the upload of a picture. The
 * facade picks an engine from the system version; one engine signs in with a stored account, the
 * other through a browser page whose answer comes back by openURL. A delegate records the
 * outcomes. Account sign-in and uploads finish later, so those tests pump the main queue until a
 * record appears, while an answer given to openURL is reported before the call returns.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QUrlQuery>

#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/accounts/SocialRequest.h"
#include "platform/controller/AlertController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "share/FaceBookEngine.h"
#include "share/FaceBookEngine5.h"
#include "share/FaceBookEngine6.h"
#include "share/FaceBookEngineDelegate.h"
#include "tests/share/MultipartBody.h"
#include "tests/share/ShareTestSupport.h"
#include "tests/support/MainQueuePump.h"

using namespace testing_support;

namespace {

// Sign-in events and upload results go to separate lists, so a test can wait for one kind by its
// size. An upload that succeeds arrives in responses as an empty error text.
class RecordingFacebookDelegate : public FaceBookEngineDelegate {
public:
    void didFBLogin() override { events.push_back(QStringLiteral("login")); }
    // The flag tells a refusal by the user from having no account: error_reason=user_denied ends
    // as "cancelled", and a login with no account stored as "not-login".
    void didFBNotLogin(bool cancelled) override {
        events.push_back(cancelled ? QStringLiteral("cancelled") : QStringLiteral("not-login"));
    }
    void didFBLogout() override { events.push_back(QStringLiteral("logout")); }
    void didFBReceiveResponse(const QString& error) override { responses.push_back(error); }

    std::vector<QString> events;
    std::vector<QString> responses;
};

// Shared by the tests of both engines. The window is made key on construction because an upload
// blocks touches on its view, which one of the tests watches.
class FacebookFixture : public ::testing::Test, public ShareFixtureBase {
protected:
    FacebookFixture() : window(*platform::DeviceProfile::named(QStringLiteral("phone5"))) { window.makeKey(); }
    // The handler is global and, in the browser tests, captures the fixture, so it must not
    // outlive it.
    ~FacebookFixture() override { platform::DesktopServices::setHandler({}); }

    RecordingFacebookDelegate delegate;
    platform::Window window;
};

// The facade is the process's one: each test sees its first use.
class FaceBookEngineChoice : public ::testing::Test {
protected:
    // Cleared before and after, so that a choice made elsewhere does not leak in and this test's
    // choice does not leak out.
    void SetUp() override { FaceBookEngine::sharedInstance().forgetChoiceForTesting(); }
    void TearDown() override { FaceBookEngine::sharedInstance().forgetChoiceForTesting(); }
};

// The digits up to the first other character count, so "5.1.1" gives 5 and "10" gives 10, not 1.
// Leading spaces are skipped, and text with no number in front gives 0.
TEST_F(FaceBookEngineChoice, TheLeadingNumberOfTheSystemVersionPicksTheEngine) {
    const struct {
        const char* version;
        int leading;
    } cases[] = {{"5.1.1", 5}, {"6.0", 6}, {"7.1", 7}, {"10", 10}, {"", 0}, {"beta", 0}, {" 6", 6}};
    for (const auto& entry : cases) {
        EXPECT_EQ(FaceBookEngine::leadingVersionNumber(QString::fromLatin1(entry.version)), entry.leading)
            << entry.version;
    }
}

// The first call of engine() decides. With 5.1 it makes the browser engine, and raising the
// version to 7.0 afterwards changes nothing until the choice is forgotten.
TEST_F(FaceBookEngineChoice, AnOlderSystemGetsTheBrowserSignInAndKeepsIt) {
    platform::DeviceProfile profile = *platform::DeviceProfile::named(QStringLiteral("phone5"));
    profile.systemVersion = QStringLiteral("5.1");
    platform::DeviceProfile::setCurrent(profile);
    EXPECT_NE(dynamic_cast<FaceBookEngine5*>(&FaceBookEngine::sharedInstance().engine()), nullptr);
    profile.systemVersion = QStringLiteral("7.0");
    platform::DeviceProfile::setCurrent(profile);
    EXPECT_NE(dynamic_cast<FaceBookEngine5*>(&FaceBookEngine::sharedInstance().engine()), nullptr);
}

// Signing in with a stored account involves no page that returns to the application, so the
// facade's openURL passes back false even for an address of the application's own scheme.
TEST_F(FaceBookEngineChoice, ANewerSystemGetsTheAccountEngineWhichTakesNoAddresses) {
    platform::DeviceProfile profile = *platform::DeviceProfile::named(QStringLiteral("phone5"));
    profile.systemVersion = QStringLiteral("6.1");
    platform::DeviceProfile::setCurrent(profile);
    FaceBookEngine& facade = FaceBookEngine::sharedInstance();
    EXPECT_NE(dynamic_cast<FaceBookEngine6*>(&facade.engine()), nullptr);
    EXPECT_FALSE(facade.openURL(QUrl(QStringLiteral("fb4242://authorize")), QString(), {}));
}

using FaceBookEngine6Test = FacebookFixture;

TEST_F(FaceBookEngine6Test, LoginHoldsTheLastAccountAndWithoutAnyReportsNotLoggedIn) {
    FaceBookEngine6 engine;
    engine.setDelegate(&delegate);
    engine.startLogin();
    // The event is delivered through the main queue. Each wait names the total expected so far, so
    // the second login cannot be satisfied by the first one's event.
    ASSERT_TRUE(pumpUntil([&] { return delegate.events.size() == 1; }));
    EXPECT_EQ(delegate.events[0], QStringLiteral("not-login"));
    EXPECT_FALSE(engine.isLogedin());

    // Which account was taken shows only in the upload below: its token is "token-last", not
    // "token-first".
    addAccount(QStringLiteral("facebook"), QStringLiteral("first"));
    addAccount(QStringLiteral("facebook"), QStringLiteral("last"));
    engine.startLogin();
    ASSERT_TRUE(pumpUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events[1], QStringLiteral("login"));
    EXPECT_TRUE(engine.isLogedin());

    // Logging out does not let go of the account here: the engine still counts as logged in and
    // the next upload goes out with its token.
    engine.startLogout();
    EXPECT_TRUE(engine.isLogedin());

    engine.postPictureToWall(solidPicture(30, 20), QStringLiteral("caption in full"));
    ASSERT_TRUE(pumpUntil([&] { return delegate.responses.size() == 1; }));
    EXPECT_EQ(delegate.responses[0], QString());
    ASSERT_EQ(server.requests().size(), 1u);
    const HttpRequest& request = server.requests()[0];
    EXPECT_EQ(request.path(), "/me/photos");
    // The token travels as a form field in the body, so no authorization header is expected.
    EXPECT_FALSE(request.headers.contains("authorization"));
    const QList<FormPart> parts = parseMultipart(request.headers.value("content-type"), request.body);
    ASSERT_NE(partNamed(parts, "access_token"), nullptr);
    EXPECT_EQ(partNamed(parts, "access_token")->body, "token-last");
    ASSERT_NE(partNamed(parts, "message"), nullptr);
    EXPECT_EQ(partNamed(parts, "message")->body, "caption in full");
    const FormPart* source = partNamed(parts, "source");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->contentType(), "image/png");
    // Decoding the part again proves that it really is a PNG and that the picture was sent at its
    // full 30 by 20 size.
    EXPECT_EQ(QImage::fromData(source->body, "PNG").size(), QSize(30, 20));
}

TEST_F(FaceBookEngine6Test, ARefusedUploadIsReportedAndShownInTheFacebookAlert) {
    addAccount(QStringLiteral("facebook"), QStringLiteral("only"));
    FaceBookEngine6 engine;
    engine.setDelegate(&delegate);
    engine.startLogin();
    ASSERT_TRUE(pumpUntil([&] { return engine.isLogedin(); }));
    // Every request from here on is answered with status 500, and the number must turn up in the
    // error given to the delegate.
    server.setResponder([](const HttpRequest&) { return HttpResponse{500, "broken"}; });

    engine.postPictureToWall(solidPicture(4, 4), QString());
    ASSERT_TRUE(pumpUntil([&] { return delegate.responses.size() == 1; }));
    EXPECT_TRUE(delegate.responses[0].contains(QStringLiteral("500")));
    // The alert is waited for separately, since the delegate's report alone does not show that it
    // is already up.
    ASSERT_TRUE(pumpUntil([] { return platform::AlertController::visibleAlert() != nullptr; }));
    platform::AlertController* alert = platform::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Facebook"));
    EXPECT_TRUE(alert->message().startsWith(QStringLiteral("Image upload failed.\n")));
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, QStringLiteral("OK"));
}

// Adds a desktop handler that plays the browser: it records the page address and returns true, as
// if the page had opened. The tests then write the answer themselves.
class FaceBookEngine5Test : public FacebookFixture {
protected:
    FaceBookEngine5Test() {
        platform::DesktopServices::setHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    // Reads the state value out of the page address opened last. It needs at least one opened
    // page, so startLogin has to come first.
    QString pendingState() const { return QUrlQuery(opened.back()).queryItemValue(QStringLiteral("state")); }
    QUrl answer(const QString& fragment) const {
        return QUrl(QStringLiteral("fb4242://authorize#") + fragment + QStringLiteral("&state=") + pendingState());
    }

    std::vector<QUrl> opened;
};

TEST_F(FaceBookEngine5Test, BrowserSignInKeepsTheTokenOnlyInTheSecureStore) {
    FaceBookEngine5 engine;
    engine.setDelegate(&delegate);
    engine.startLogin();
    ASSERT_EQ(opened.size(), 1u);
    const QUrlQuery query(opened[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("4242"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri")), QStringLiteral("fb4242://authorize"));

    EXPECT_TRUE(engine.openURL(answer(QStringLiteral("access_token=secret-1&expires_in=3600")), QString(), {}));
    EXPECT_EQ(delegate.events, std::vector<QString>{QStringLiteral("login")});
    EXPECT_TRUE(engine.isLogedin());
    EXPECT_EQ(secure->contents().value(FaceBookEngine5::kTokenKey), QStringLiteral("secret-1"));
    // The settings are written out first, so that the file read next holds their current values.
    // If there is no file, there is nothing to search.
    platform::UserDefaults::standard().synchronize();
    QFile settings(platform::UserDefaults::standard().path());
    if (settings.open(QIODevice::ReadOnly)) EXPECT_FALSE(settings.readAll().contains("secret-1"));

    // With a token already held, another login opens no second page, so the count stays at one.
    engine.startLogin();
    EXPECT_EQ(opened.size(), 1u);

    engine.startLogout();
    EXPECT_FALSE(engine.isLogedin());
    EXPECT_TRUE(secure->contents().isEmpty());
    EXPECT_EQ(delegate.events.back(), QStringLiteral("logout"));
}

// An answer is taken only while a sign-in is pending, and only with the right scheme and the right
// state. This first one has the right scheme but comes before any sign-in.
TEST_F(FaceBookEngine5Test, OnlyTheAnswerToItsOwnPendingSignInIsTaken) {
    FaceBookEngine5 engine;
    engine.setDelegate(&delegate);
    const QUrl foreign(QStringLiteral("fb4242://authorize#access_token=injected&expires_in=3600"));
    EXPECT_FALSE(engine.openURL(foreign, QString(), {}));

    engine.startLogin();
    // Three answers fail in turn: a foreign scheme, a similar scheme with the correct state, and
    // the correct scheme with a wrong state. None of them ends the pending sign-in, since the
    // proper answer below is still accepted.
    EXPECT_FALSE(engine.openURL(QUrl(QStringLiteral("https://example.invalid/#access_token=x&expires_in=9")), {}, {}));
    EXPECT_FALSE(engine.openURL(QUrl(QStringLiteral("fbother://authorize#access_token=x&expires_in=9&state=") +
                                     pendingState()),
                                {}, {}));
    EXPECT_FALSE(engine.openURL(QUrl(QStringLiteral("fb4242://authorize#access_token=x&expires_in=9&state=wrong")),
                                {}, {}));
    EXPECT_FALSE(engine.isLogedin());
    EXPECT_TRUE(delegate.events.empty());

    EXPECT_TRUE(engine.openURL(answer(QStringLiteral("error_reason=user_denied")), {}, {}));
    EXPECT_EQ(delegate.events, std::vector<QString>{QStringLiteral("cancelled")});
    // The state is good for one answer. The refusal has used it up, so a token arriving later with
    // the same state is turned away.
    EXPECT_FALSE(engine.openURL(answer(QStringLiteral("access_token=late&expires_in=9")), {}, {}));
}

TEST_F(FaceBookEngine5Test, TokensFoundInTheSettingsMoveToTheSecureStoreAndLeaveTheSettings) {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setObject(FaceBookEngine5::kTokenKey, QStringLiteral("legacy-token"));
    // The expiry lies three days ahead, so the token still counts as valid when the engine finds
    // it.
    defaults.setObject(FaceBookEngine5::kExpiryKey, QDateTime::currentDateTimeUtc().addDays(3));

    // The constructor does the move, so the token is usable and gone from the settings as soon as
    // the engine exists, with no pumping.
    FaceBookEngine5 engine;
    EXPECT_TRUE(engine.isLogedin());
    EXPECT_FALSE(defaults.contains(FaceBookEngine5::kTokenKey));
    EXPECT_FALSE(defaults.contains(FaceBookEngine5::kExpiryKey));
    EXPECT_EQ(secure->contents().value(FaceBookEngine5::kTokenKey), QStringLiteral("legacy-token"));

    engine.setDelegate(&delegate);
    engine.postPictureToWall(solidPicture(5, 5), QStringLiteral("old path"));
    // Checked before the queue is pumped, because touches are let through again once the upload
    // has been answered.
    EXPECT_FALSE(window.view()->isUserInteractionEnabled());
    ASSERT_TRUE(pumpUntil([&] { return delegate.responses.size() == 1; }));
    EXPECT_TRUE(window.view()->isUserInteractionEnabled());
    const HttpRequest& request = server.requests().at(0);
    const QList<FormPart> parts = parseMultipart(request.headers.value("content-type"), request.body);
    const FormPart* token = partNamed(parts, "access_token");
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->body, "legacy-token");
}

TEST_F(FaceBookEngine5Test, WithoutAKeyringLegacyTokensAreDroppedAndNobodyIsSignedIn) {
    // The store made with false plays the missing keyring. It replaces the shared one before an
    // engine is built, because the constructor is what moves the tokens.
    platform::SecureStore::setShared(std::make_shared<platform::InMemorySecureStore>(false));
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setObject(FaceBookEngine5::kTokenKey, QStringLiteral("legacy-token"));
    defaults.setObject(FaceBookEngine5::kExpiryKey, QDateTime::currentDateTimeUtc().addDays(3));

    {
        // This engine lives only inside the block, so the next one is built as after a restart and
        // finds a token neither in the settings nor in the store.
        FaceBookEngine5 engine;
        EXPECT_FALSE(defaults.contains(FaceBookEngine5::kTokenKey));
    }
    FaceBookEngine5 nextStart;
    EXPECT_FALSE(nextStart.isLogedin());
}

// The expiry is stored as ISO text here, unlike the date object in the settings. The test waits
// for the sign-in, as reading the store need not be finished when the constructor returns.
TEST_F(FaceBookEngine5Test, ATokenKeptInTheKeyringSignsInTheNextStart) {
    secure->write(FaceBookEngine5::kTokenKey, QStringLiteral("kept"), {});
    secure->write(FaceBookEngine5::kExpiryKey, QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODate), {});
    FaceBookEngine5 engine;
    EXPECT_TRUE(pumpUntil([&] { return engine.isLogedin(); }));
}

TEST_F(FaceBookEngine6Test, TracesNeverCarryTheTokenOrTheServiceHeaders) {
    std::vector<std::string> lines;
    // Set before the account is added, so the lines of both the sign-in and the upload are
    // collected.
    platform::Trace::setSink([&lines](const std::string& line) { lines.push_back(line); });
    addAccount(QStringLiteral("facebook"), QStringLiteral("quiet"));
    FaceBookEngine6 engine;
    engine.setDelegate(&delegate);
    engine.startLogin();
    ASSERT_TRUE(pumpUntil([&] { return engine.isLogedin(); }));
    engine.postPictureToWall(solidPicture(4, 4), QString());
    ASSERT_TRUE(pumpUntil([&] { return delegate.responses.size() == 1; }));
    platform::Trace::setSink({});
    // With no lines at all the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("token-quiet"), std::string::npos) << line;
        EXPECT_EQ(line.find("text/plain"), std::string::npos) << line;
    }
}

}  // namespace
