/*
 * Drives the push delegate through whole application runs against a local HTTP server and the
 * recording fakes. A typical test launches a delegate, fires a token, resigns active so that the
 * registration report goes out, then inspects the request, the traces and the settings. The
 * settings, fakes and server belong to the fixture and outlive each delegate, so a second launch
 * sees what the first one stored. The other half feeds in notifications, presses the alert's
 * buttons and checks which addresses are opened.
 */
#include <gtest/gtest.h>

#include <QUuid>
#include <cctype>
#include <memory>
#include <string>

#include "app/QSNotiDelegate.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "tests/app/PushFakes.h"
#include "tests/foundation/LoopbackHttpServer.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;

// 32 bytes, reported as 64 hex digits.
const QByteArray kToken = QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");
// The space, ampersand, quote, equals sign and question mark would each upset a query string if
// left unescaped.
const QString kAwkwardName = QStringLiteral("Ann & Bob's =phone? 1");

// Holds what survives a run: the settings file, the server, the fakes and their records. Delegates
// are made by the tests themselves and end before these members do, so the records add up over
// several launches in one test.
class QSNotiDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        defaults = std::make_shared<platform::UserDefaults>(dir.file("settings.ini"));
        // The delegate takes host and scheme from the settings, which is how its reports are led
        // to the loopback server over plain http.
        defaults->setObject(QSNotiDelegate::kPushHostKey, server.authority());
        defaults->setObject(QSNotiDelegate::kPushSchemeKey, "http");
        platform::Trace::setSink([this](const std::string& line) { traces.push_back(line); });
    }

    void TearDown() override {
        // The sink captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        platform::Trace::setSink({});
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
        // The device profile and the tablet answer are shared by the whole process. The answer is
        // reset after the profile is put back, so that the next test works it out afresh from the
        // default device.
        QSDeviceInfo::resetTabletAnswerForTesting();
    }

    // A fresh run of the application over the same settings.
    std::unique_ptr<QSNotiDelegate> launch() {
        auto delegate = std::make_unique<QSNotiDelegate>(push, alerts, urls, *defaults);
        // Fixed facts make the reported values the same on every machine. They are set before the
        // launch call, so they are in place for all that follows.
        delegate->setDeviceFacts([] { return QSNotiDelegate::DeviceFacts{"2.3", kAwkwardName, "iPhone5,2", "7.0"}; });
        delegate->setReportFinishedHandler([this](int status) { finishedStatuses.push_back(status); });
        delegate->didFinishLaunchingWithOptions({});
        return delegate;
    }

    // Resigns active and, when a request went out, waits for its outcome.
    void resignAndWait(QSNotiDelegate& delegate) {
        // Both counts are taken before resigning, since earlier runs in the same test have already
        // added to them.
        const int sentBefore = countTraces("Register URL:");
        const size_t finishedBefore = finishedStatuses.size();
        delegate.applicationWillResignActive();
        // The URL is traced before the call above returns, so an unchanged count means that no
        // request was started. Waiting for an outcome would then run into the pump's time limit
        // and fail the test.
        if (countTraces("Register URL:") == sentBefore) return;
        ASSERT_TRUE(testing_support::pumpUntil([&] { return finishedStatuses.size() > finishedBefore; }));
    }

    int countTraces(const std::string& text) const {
        int count = 0;
        // The comparison adds 1 or 0, so a line counts once even if the text occurs in it twice.
        for (const std::string& line : traces) count += line.find(text) != std::string::npos;
        return count;
    }

    // Members are destroyed in reverse order, so the folder declared first is still there when the
    // settings object goes.
    testing_support::TempDir dir;
    LoopbackHttpServer server;
    std::shared_ptr<platform::UserDefaults> defaults;
    testing_support::FakePushService push;
    testing_support::RecordingAlertPresenter alerts;
    testing_support::RecordingUrlOpener urls;
    std::vector<std::string> traces;
    std::vector<int> finishedStatuses;
};

TEST_F(QSNotiDelegateTest, LaunchRegistersForAllTypesAndClearsTheBadge) {
    push.badgeNumber = 5;
    auto delegate = launch();
    // 7 is the badge, sound and alert flags together.
    EXPECT_EQ(push.registeredTypes, std::vector<int>{7});
    EXPECT_EQ(push.badgeNumber, 0);
    EXPECT_TRUE(alerts.alerts.empty());
    // A badge set after launch is cleared too, when the application becomes active again.
    push.badgeNumber = 3;
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(push.badgeNumber, 0);
}

TEST_F(QSNotiDelegateTest, LaunchNotificationIsShownAsAnAlert) {
    // Built by hand because launch() passes empty options, while this test needs a notification
    // among them.
    QSNotiDelegate delegate(push, alerts, urls, *defaults);
    const QVariantMap notification{{"title", "Hello"}, {"aps", QVariantMap{{"alert", "New filters"}}}, {"zedo1", "redirect"}};
    delegate.didFinishLaunchingWithOptions({{QSNotiDelegate::kLaunchRemoteNotificationKey, notification}});
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].title, "Hello");
    EXPECT_EQ(alerts.alerts[0].message, "New filters");
    EXPECT_EQ(alerts.alerts[0].cancelButton, "No,Thanks");
    EXPECT_EQ(alerts.alerts[0].otherButtons, QStringList{"Go"});
}

TEST_F(QSNotiDelegateTest, ReportCarriesEveryFactInOrderEachValueEncodedOnItsOwn) {
    // Sound is left out so that the report has to show both words: enabled for badge and alert,
    // disabled for sound.
    push.enabledTypes = QSRemoteNotificationTypeBadge | QSRemoteNotificationTypeAlert;
    auto delegate = launch();
    push.fireToken(kToken);
    resignAndWait(*delegate);
    ASSERT_EQ(server.requests().size(), 1u);
    const HttpRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), "/push/apns.php");
    const auto items = request.queryItems();
    const QStringList expectedKeys = {"task",        "appname",      "appversion",    "deviceuid",
                                      "devicetoken", "devicename",   "devicemodel",   "deviceversion",
                                      "pushbadge",   "pushalert",    "pushsound"};
    ASSERT_EQ(items.size(), expectedKeys.size()) << request.target.toStdString();
    // The keys are compared by position, so their order is part of what the server is promised.
    for (int i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].first, expectedKeys[i]);
    EXPECT_EQ(items[0].second, "register");
    EXPECT_EQ(items[1].second, "Multiplo");
    EXPECT_EQ(items[2].second, "2.3");
    // The uid differs for each request, so only its form can be checked: text that is no UUID
    // parses to a null one.
    EXPECT_FALSE(QUuid::fromString(items[3].second).isNull());
    EXPECT_EQ(items[4].second, QString::fromLatin1(kToken.toHex()));
    EXPECT_EQ(items[5].second, kAwkwardName);
    EXPECT_EQ(items[6].second, "iPhone5,2");
    EXPECT_EQ(items[7].second, "7.0");
    EXPECT_EQ(items[8].second, "enabled");
    EXPECT_EQ(items[9].second, "enabled");
    EXPECT_EQ(items[10].second, "disabled");
    // The parsed items above hide how the name was escaped, so the raw text is checked as well. An
    // ampersand left bare would have cut the name off after "Ann " and started another item; here
    // it has to appear as %26, with the next key following directly.
    EXPECT_NE(request.rawQuery().indexOf("devicename=Ann%20%26%20Bob%27s%20%3Dphone%3F%201&devicemodel="), -1)
        << request.rawQuery().toStdString();
}

TEST_F(QSNotiDelegateTest, EachRequestGetsAFreshDeviceUid) {
    server.setResponder([](const HttpRequest&) { return HttpResponse{503, "busy", false}; });
    for (int run = 0; run < 2; ++run) {
        auto delegate = launch();
        push.fireToken(kToken);
        resignAndWait(*delegate);
    }
    ASSERT_EQ(server.requests().size(), 2u);  // error replies leave the device unregistered
    // Item 3 is the deviceuid, counted from 0 in the key order checked by the test above.
    EXPECT_NE(server.requests()[0].queryItems()[3].second, server.requests()[1].queryItems()[3].second);
}

struct StatusCase {
    int status;
    bool registered;
};

class RegistrationStatusTest : public QSNotiDelegateTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RegistrationStatusTest, OnlyASuccessMarksTheDeviceRegistered) {
    const StatusCase c = GetParam();
    // The body is the same for each status, so the outcome can depend on the status code alone.
    server.setResponder([&](const HttpRequest&) { return HttpResponse{c.status, "{\"result\":\"whatever\"}", false}; });
    {
        auto delegate = launch();
        push.fireToken(kToken);
        resignAndWait(*delegate);
    }
    // The setting is read after the first delegate has gone, as the next run would find it.
    EXPECT_EQ(defaults->getBool(QSNotiDelegate::kRegisteredKey), c.registered);
    // The next run asks again only when the first report did not succeed.
    auto nextRun = launch();
    push.fireToken(kToken);
    resignAndWait(*nextRun);
    // The count covers both runs: with 204 the first request is the only one, with 404 the second
    // run sends another.
    EXPECT_EQ(server.requests().size(), c.registered ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RegistrationStatusTest,
                         ::testing::Values(StatusCase{200, true}, StatusCase{204, true}, StatusCase{299, true},
                                           StatusCase{301, false}, StatusCase{404, false}, StatusCase{500, false}),
                         [](const ::testing::TestParamInfo<StatusCase>& info) {
                             // Gives names such as Status204, so a failing status can be read from
                             // the test's name.
                             return "Status" + std::to_string(info.param.status);
                         });

TEST_F(QSNotiDelegateTest, RegisteredDeviceReportsAgainOnlyWhenItsTypesChange) {
    {
        auto delegate = launch();
        push.fireToken(kToken);
        resignAndWait(*delegate);
    }
    // The first run had all three types enabled, and the report stores them beside the registered
    // flag. Later runs are compared with these stored values.
    EXPECT_TRUE(defaults->getBool(QSNotiDelegate::kSoundKey));
    {
        auto delegate = launch();
        push.fireToken(kToken);
        resignAndWait(*delegate);
        // The first run did send, so this single trace comes from the second run, whose types are
        // unchanged.
        EXPECT_EQ(countTraces("DO NOTHING"), 1);
    }
    EXPECT_EQ(server.requests().size(), 1u);

    // Each set differs from the one before it, starting from all three types, so each run has to
    // report. The next comparison is then made with the set just reported, not with the first one.
    const int changes[] = {QSRemoteNotificationTypeBadge | QSRemoteNotificationTypeAlert,
                           QSRemoteNotificationTypeSound | QSRemoteNotificationTypeAlert,
                           QSRemoteNotificationTypeSound | QSRemoteNotificationTypeBadge};
    size_t expectedRequests = 1;
    for (int types : changes) {
        push.enabledTypes = types;
        auto delegate = launch();
        push.fireToken(kToken);
        resignAndWait(*delegate);
        // One request has been made before the loop, so the expected totals are 2, 3 and 4.
        EXPECT_EQ(server.requests().size(), ++expectedRequests) << types;
        EXPECT_TRUE(delegate->checkRegistered()) << types;
    }
    // The stored flags match the last set, sound and badge, which shows that a flag can be turned
    // off as well as on again.
    EXPECT_FALSE(defaults->getBool(QSNotiDelegate::kAlertKey));
    EXPECT_TRUE(defaults->getBool(QSNotiDelegate::kBadgeKey));
    EXPECT_TRUE(defaults->getBool(QSNotiDelegate::kSoundKey));
}

TEST_F(QSNotiDelegateTest, ResigningTwiceInOneRunSendsOneRequest) {
    // A failure leaves the device unregistered, so the registered flag cannot be what stops the
    // second request; the delegate has to remember that it has already asked in this run.
    server.setResponder([](const HttpRequest&) { return HttpResponse{500, "error", false}; });
    auto delegate = launch();
    push.fireToken(kToken);
    resignAndWait(*delegate);
    delegate->applicationWillResignActive();
    // Pumps for a while, so that a request sent by mistake has time to reach the server before the
    // count.
    testing_support::drainMainQueue(50);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(countTraces("DO NOTHING"), 1);
}

TEST_F(QSNotiDelegateTest, WithoutATokenNothingIsSent) {
    auto delegate = launch();
    delegate->applicationWillResignActive();
    testing_support::drainMainQueue(50);
    EXPECT_TRUE(server.requests().empty());
    // Resigning without a token takes the same path as having nothing new to report, and leaves
    // the same trace.
    EXPECT_EQ(countTraces("DO NOTHING"), 1);
    push.fireError("no service");
    EXPECT_EQ(countTraces("Error in registration. Error: no service"), 1);
}

TEST_F(QSNotiDelegateTest, WithoutAServerNothingLeavesTheMachine) {
    // Removed before the launch, so the delegate finds no host from its start.
    defaults->remove(QSNotiDelegate::kPushHostKey);
    auto delegate = launch();
    push.fireToken(kToken);
    delegate->applicationWillResignActive();
    testing_support::drainMainQueue(50);
    EXPECT_TRUE(server.requests().empty());
    // Without a host the fired token is not kept either, so there is nothing left to send later.
    EXPECT_FALSE(delegate->holdsToken());
    EXPECT_FALSE(defaults->getBool(QSNotiDelegate::kRegisteredKey));
}

TEST_F(QSNotiDelegateTest, SchemeDefaultsToHttps) {
    defaults->remove(QSNotiDelegate::kPushSchemeKey);
    auto delegate = launch();
    // Shortens the wait for a secure connection that the plain loopback server cannot complete.
    delegate->registration().setTimeoutMs(500);
    push.fireToken(kToken);
    resignAndWait(*delegate);
    // One search covers the default scheme, the configured host, the path and the first query
    // item.
    EXPECT_EQ(countTraces("Register URL: https://" + server.authority().toStdString() + "/push/apns.php?task=register"), 1);
    // A plain server cannot answer a secure request: no success, nothing recorded as registered.
    ASSERT_EQ(finishedStatuses.size(), 1u);
    // 0 stands for a report that ended without an HTTP status, unlike the 500 a server might
    // return.
    EXPECT_EQ(finishedStatuses[0], 0);
    EXPECT_FALSE(defaults->getBool(QSNotiDelegate::kRegisteredKey));
}

TEST_F(QSNotiDelegateTest, ServerThatNeverAnswersTimesOutUnregistered) {
    // The last field, true here and false in the other replies, makes the server hold back its
    // answer.
    server.setResponder([](const HttpRequest&) { return HttpResponse{200, "", true}; });
    auto delegate = launch();
    delegate->registration().setTimeoutMs(200);
    push.fireToken(kToken);
    resignAndWait(*delegate);
    ASSERT_EQ(finishedStatuses.size(), 1u);
    // The 200 set above does not get through: a timeout is reported as 0, just like a failed
    // connection.
    EXPECT_EQ(finishedStatuses[0], 0);
    EXPECT_FALSE(defaults->getBool(QSNotiDelegate::kRegisteredKey));
}

TEST_F(QSNotiDelegateTest, AlertWithoutTitleIsANoticeAndCancelOnlyClears) {
    auto delegate = launch();
    delegate->didReceiveRemoteNotification({{"aps", QVariantMap{{"alert", "Message"}}},
                                            {"zedo1", "redirect"},
                                            {"zedo2", "https://example.org/news"}});
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].title, "Notice");
    EXPECT_EQ(alerts.alerts[0].message, "Message");
    // Button 0 is the cancel button. It opens nothing, but it does clear the stored notification,
    // which the direct call for button 1 below then depends on.
    alerts.alerts[0].clicked(0);
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_EQ(countTraces("buttonIndex[0]"), 1);
    delegate->alertView(1);  // nothing stored any more: Go has nothing to act on
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_EQ(countTraces("Unknown type [0]"), 1);
}

TEST_F(QSNotiDelegateTest, EachAlertActsOnTheNotificationItShows) {
    auto delegate = launch();
    delegate->didReceiveRemoteNotification({{"zedo1", "redirect"}, {"zedo2", "https://example.org/first"}});
    delegate->didReceiveRemoteNotification({{"zedo1", "redirect"}, {"zedo2", "https://example.org/second"}});
    ASSERT_EQ(alerts.alerts.size(), 2u);
    // Pressed only after both alerts are up. If the delegate acted on the latest notification
    // alone, the first press would open the second address.
    alerts.alerts[0].clicked(1);
    alerts.alerts[1].clicked(1);
    EXPECT_EQ(urls.opened, (std::vector<QString>{"https://example.org/first", "https://example.org/second"}));
}

// One notification and what pressing Go must lead to. The pad field picks the device profile,
// appsInstalled makes the fb and instagram schemes openable, and an empty opened list means that
// nothing may be opened.
struct ActionCase {
    const char* name;
    QVariantMap payload;
    bool pad;
    bool appsInstalled;
    std::vector<QString> opened;
};

class PushActionTest : public QSNotiDelegateTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PushActionTest, GoOpensOnlyWhatTheActionAllows) {
    const ActionCase& c = GetParam();
    // The order matters: the profile is set first, then the remembered tablet answer is dropped,
    // and only then is the delegate launched. Otherwise a store case for the tablet could still be
    // answered with the phone's id.
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(c.pad ? "pad" : "phone5"));
    QSDeviceInfo::resetTabletAnswerForTesting();
    defaults->setObject(QSNotiDelegate::kStoreAddressKey, "https://store.test");
    // By default the fake opener accepts just http and https, which stands for a device without
    // the two apps.
    if (c.appsInstalled) urls.openableSchemes += {"fb", "instagram"};
    auto delegate = launch();
    delegate->didReceiveRemoteNotification(c.payload);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    alerts.alerts[0].clicked(1);
    EXPECT_EQ(urls.opened, c.opened) << c.name;
}

// Builds a payload with the action in zedo1 and its parameters in zedo2 to zedo4. A null argument
// leaves its key out altogether, so a missing parameter is tested and not an empty one.
QVariantMap payload(const char* action, const char* p2 = nullptr, const char* p3 = nullptr, const char* p4 = nullptr) {
    QVariantMap map{{"zedo1", action}};
    if (p2) map["zedo2"] = p2;
    if (p3) map["zedo3"] = p3;
    if (p4) map["zedo4"] = p4;
    return map;
}

// The store cases show the choice of id: with 123, isPad and 456 a tablet opens id456, while a
// phone, a third value other than isPad, or a missing fourth value gives id123. Ids are escaped as
// a single path part, so "1/../x" cannot climb out of /app/. For instagram and facebook the app
// address is used when its scheme can be opened and the web address otherwise, and neither is used
// unless both parameters are there. Web addresses of other schemes, such as ftp, file or
// javascript, are refused.
INSTANTIATE_TEST_SUITE_P(
    Actions, PushActionTest,
    ::testing::Values(
        ActionCase{"redirect", payload("redirect", "https://example.org/a?b=c"), false, false, {"https://example.org/a?b=c"}},
        ActionCase{"redirect http", payload("redirect", "http://example.org/"), false, false, {"http://example.org/"}},
        ActionCase{"redirect script", payload("redirect", "javascript:alert(1)"), false, false, {}},
        ActionCase{"redirect file", payload("redirect", "file:///etc/passwd"), false, false, {}},
        ActionCase{"redirect missing", payload("redirect"), false, false, {}},
        ActionCase{"store on phone", payload("iTunes", "123", "isPad", "456"), false, false, {"https://store.test/app/id123"}},
        ActionCase{"store on tablet", payload("iTunes", "123", "isPad", "456"), true, false, {"https://store.test/app/id456"}},
        ActionCase{"store tablet id needs isPad", payload("iTunes", "123", "phone", "456"), true, false,
                   {"https://store.test/app/id123"}},
        ActionCase{"store without tablet id", payload("iTunes", "123", "isPad"), true, false, {"https://store.test/app/id123"}},
        ActionCase{"store without ids", payload("iTunes"), true, false, {}},
        ActionCase{"store id is one path part", payload("iTunes", "1/../x?y=2"), false, false,
                   {"https://store.test/app/id1%2F..%2Fx%3Fy%3D2"}},
        ActionCase{"instagram app", payload("instagram", "instagram://user?username=a", "https://example.org/a"), false, true,
                   {"instagram://user?username=a"}},
        ActionCase{"instagram web", payload("instagram", "instagram://user?username=a", "https://example.org/a"), false,
                   false, {"https://example.org/a"}},
        ActionCase{"instagram unsafe fall-back", payload("instagram", "instagram://user", "ftp://example.org/a"), false,
                   false, {}},
        ActionCase{"instagram needs both", payload("instagram", "instagram://user"), false, true, {}},
        ActionCase{"facebook app", payload("facebook", "42", "https://example.org/page"), false, true, {"fb://profile/42"}},
        ActionCase{"facebook id is one path part", payload("facebook", "42/../x", "https://example.org/page"), false, true,
                   {"fb://profile/42%2F..%2Fx"}},
        ActionCase{"facebook web", payload("facebook", "42", "https://example.org/page"), false, false,
                   {"https://example.org/page"}},
        ActionCase{"facebook needs both", payload("facebook", "42"), false, true, {}},
        ActionCase{"names compare exactly", payload("Redirect", "https://example.org/"), false, false, {}},
        ActionCase{"unknown", payload("other", "https://example.org/"), false, false, {}}),
    [](const ::testing::TestParamInfo<ActionCase>& info) {
        // Test names may hold only letters, digits and underscores, so "redirect http" becomes
        // redirect_http. Two case names that differ only in punctuation would collide.
        std::string name = info.param.name;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char may hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(QSNotiDelegateActions, NamesMapToTheirNumbers) {
    EXPECT_EQ(QSNotiDelegate::getAPNSTypeFromParam("redirect"), 1);
    EXPECT_EQ(QSNotiDelegate::getAPNSTypeFromParam("iTunes"), 2);
    EXPECT_EQ(QSNotiDelegate::getAPNSTypeFromParam("instagram"), 3);
    EXPECT_EQ(QSNotiDelegate::getAPNSTypeFromParam("facebook"), 4);
    // The comparison is case-sensitive, and 0 is the number for a name that is not known, an empty
    // one included.
    EXPECT_EQ(QSNotiDelegate::getAPNSTypeFromParam("itunes"), 0);
    EXPECT_EQ(QSNotiDelegate::getAPNSTypeFromParam(QString()), 0);
}

}  // namespace
