/*
 * Follows analytics hits from a tracker call into the client's queue and on to a loopback HTTP
 * server. Trackers turn views and events into query strings; the client queues them, posts them in
 * batches when its timer fires, and puts a batch back if the post fails. Time is a stepped clock
 * that tests advance by hand, while replies arrive through the main queue and have to be pumped.
 * Unsent hits and the client id are kept in the settings, which is how a second client can play
 * the next run. The wrapper tests at the end use the shared client instead and read the newest hit
 * in its queue.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/QSGoogleAnlaytics.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "foundation/QSGoogleAnlayticsTracker.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "tests/foundation/LoopbackHttpServer.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/ScopedAnalyticsEndpoint.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::HttpRequest;
using testing_support::HttpResponse;

// A hit is stored as an encoded query string, so QUrlQuery can take it apart by field name.
QUrlQuery fieldsOf(const QString& hit) { return QUrlQuery(hit); }

class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stepped before the client exists, so that its dispatch timer never runs on real time.
        platform::Clock::shared().setStepped(true);
        defaults = std::make_unique<platform::UserDefaults>(dir.file("settings.ini"));
        client = std::make_unique<QSGoogleAnlayticsClient>(*defaults);
        // Has to come before the first hit, because a client without an endpoint keeps none.
        client->setEndpoint(QUrl(server.baseUrl() + "/collect"));
        tracker = client->trackerWithTrackingId("UA-TEST-1");
        client->setDefaultTracker(tracker);
    }

    void TearDown() override {
        // The client goes while the clock is still stepped and the settings it refers to still
        // exist. Tests that have already reset it are fine, since resetting an empty pointer does
        // nothing.
        client.reset();
        platform::Clock::shared().setStepped(false);
    }

    // Numbers run on from first: a count of 5 from 31 queues Screen31 to Screen35.
    void enqueueViews(int count, int first = 1) {
        for (int i = first; i < first + count; ++i) tracker->sendView(QString("Screen%1").arg(i));
    }

    // Moves the clock over one dispatch and waits for its reply.
    void tick(double seconds = 20.0) {
        platform::Clock::shared().advance(seconds);
        // Advancing the clock only starts the post; the reply needs the real event loop, so this
        // pumps until the client is idle again.
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !client->isDispatching(); }));
    }

    // Screen names of the hits the server accepted, in arrival order.
    std::vector<QString> acceptedScreens() const {
        std::vector<QString> screens;
        for (size_t i = 0; i < server.requests().size(); ++i) {
            // Entry i belongs to request i, so a test that calls this must set a responder that
            // adds exactly one entry for each request.
            if (!accepted[i]) continue;
            for (const QByteArray& line : server.requests()[i].body.split('\n')) {
                screens.push_back(fieldsOf(QString::fromUtf8(line)).queryItemValue("cd"));
            }
        }
        return screens;
    }

    // Both ends are included, so 1 to 45 gives 45 names.
    static std::vector<QString> screens(int from, int to) {
        std::vector<QString> names;
        for (int i = from; i <= to; ++i) names.push_back(QString("Screen%1").arg(i));
        return names;
    }

    testing_support::TempDir dir;
    testing_support::LoopbackHttpServer server;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<QSGoogleAnlayticsClient> client;
    QSGoogleAnlayticsTracker* tracker = nullptr;
    std::vector<bool> accepted;
};

TEST_F(AnalyticsClientTest, HitsGoOutInBatchesEveryInterval) {
    server.setResponder([&](const HttpRequest&) {
        accepted.push_back(true);
        return HttpResponse{};
    });
    client->setDispatchInterval(20.0);
    enqueueViews(45);
    // Just short of the interval nothing may be sent; the further 0.1 below completes the 20
    // seconds.
    platform::Clock::shared().advance(19.9);
    testing_support::drainMainQueue();
    EXPECT_TRUE(server.requests().empty());
    tick(0.1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].path(), "/collect");
    // A batch holds at most 20 hits, one to a line, so 45 views leave as 20, 20 and 5 over three
    // ticks.
    EXPECT_EQ(server.requests()[0].body.split('\n').size(), 20);
    tick();
    tick();
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[2].body.split('\n').size(), 5);
    EXPECT_EQ(acceptedScreens(), screens(1, 45));
    EXPECT_EQ(client->pendingHitCount(), 0);
    tick();
    EXPECT_EQ(server.requests().size(), 3u) << "an empty queue sends nothing";
}

struct FailureCase {
    const char* name;
    int status;  // 0: nobody listens at the address
};

class FailedDispatchTest : public AnalyticsClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedDispatchTest, LosesNoHit) {
    const FailureCase c = GetParam();
    int answered = 0;
    server.setResponder([&](const HttpRequest&) {
        // Only the first request that reaches the server is failed. In the refused case none
        // arrives until the address is put right, so the status test comes first and everything
        // that does arrive is accepted.
        const bool fail = c.status != 0 && answered++ == 0;
        accepted.push_back(!fail);
        return HttpResponse{fail ? c.status : 200, "", false};
    });
    if (c.status == 0) client->setEndpoint(QUrl("http://127.0.0.1:1/collect"));
    client->setDispatchInterval(20.0);
    enqueueViews(30);
    tick();
    // The 20 hits of the failed batch are back beside the 10 that were not yet sent.
    EXPECT_EQ(client->pendingHitCount(), 30);
    if (c.status == 0) client->setEndpoint(QUrl(server.baseUrl() + "/collect"));
    enqueueViews(5, 31);  // arrives while the failed batch waits
    tick();
    tick();
    // The 35 hits leave as 20 and 15. Their order shows that the failed batch went back to the
    // front, ahead of Screen31 to Screen35, and that none was sent twice.
    EXPECT_EQ(acceptedScreens(), screens(1, 35));
    EXPECT_EQ(client->pendingHitCount(), 0);
}

// The last argument names each case in the test output; GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Failures, FailedDispatchTest,
                         ::testing::Values(FailureCase{"ServerError", 500}, FailureCase{"NotFound", 404},
                                           FailureCase{"Refused", 0}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(AnalyticsClientTest, ReplyAfterTheClientWentIsDropped) {
    server.setResponder([&](const HttpRequest&) { return HttpResponse{500, "", false}; });
    enqueueViews(3);
    client->dispatch();
    // dispatch() returns before the reply is in, which leaves room to destroy the client while the
    // request is under way.
    ASSERT_TRUE(client->isDispatching());
    client.reset();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !server.requests().empty(); }));
    testing_support::drainMainQueue(50);  // the failed reply arrives with no client to put the hits back in
}

TEST_F(AnalyticsClientTest, QueueKeepsTheNewestHitsUpToItsBound) {
    client->setMaxPendingHits(5);
    enqueueViews(8);
    ASSERT_EQ(client->pendingHitCount(), 5);
    // Eight views into room for five: Screen1 to Screen3 are dropped from the front.
    EXPECT_EQ(fieldsOf(client->pendingHits().first()).queryItemValue("cd"), "Screen4");
    EXPECT_EQ(fieldsOf(client->pendingHits().last()).queryItemValue("cd"), "Screen8");
}

// With no endpoint every screen view would otherwise pile up in memory and in the settings.
TEST_F(AnalyticsClientTest, WithoutAnEndpointNothingIsKeptStoredSentOrPrinted) {
    enqueueViews(2);
    std::vector<std::string> traces;
    platform::Trace::setSink([&](const std::string& line) { traces.push_back(line); });
    client->setEndpoint(QUrl());
    EXPECT_EQ(client->pendingHitCount(), 0) << "what was queued for the endpoint goes with it";
    client->setDispatchInterval(20.0);
    client->setMaxPendingHits(5);
    enqueueViews(3000);
    platform::Clock::shared().advance(60.0);
    testing_support::drainMainQueue(50);
    client->persistPendingHits();
    platform::Trace::setSink({});
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(client->pendingHitCount(), 0);
    // A new settings object reads the file itself, so a stored queue would be found even if the
    // fixture's object did not show it.
    EXPECT_FALSE(platform::UserDefaults(dir.file("settings.ini")).contains(QSGoogleAnlayticsClient::kPendingHitsKey));
    EXPECT_TRUE(traces.empty());
    // Hits an earlier run stored are dropped from the settings at start.
    defaults->setObject(QSGoogleAnlayticsClient::kPendingHitsKey, QStringList({"v=1&t=screenview"}));
    // No endpoint was written to the settings, so this client starts without one.
    QSGoogleAnlayticsClient nextRun(*defaults);
    EXPECT_EQ(nextRun.pendingHitCount(), 0);
    EXPECT_FALSE(defaults->contains(QSGoogleAnlayticsClient::kPendingHitsKey));
}

TEST_F(AnalyticsClientTest, AFullQueueDropsTheOldestQuietlyWithOneTrace) {
    std::vector<std::string> traces;
    platform::Trace::setSink([&](const std::string& line) { traces.push_back(line); });
    client->setMaxPendingHits(5);
    enqueueViews(500);
    platform::Trace::setSink({});
    EXPECT_EQ(client->pendingHitCount(), 5);
    // 495 hits are dropped here, yet only one line is printed; a trace for each would flood the
    // log of a device that stays offline.
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("analytics queue full at 5 hits"), std::string::npos) << traces[0];
}

TEST_F(AnalyticsClientTest, ZeroIntervalStopsTheAutomaticDispatch) {
    client->setDispatchInterval(20.0);
    client->setDispatchInterval(0);
    enqueueViews(1);
    platform::Clock::shared().advance(60.0);
    testing_support::drainMainQueue(50);
    EXPECT_TRUE(server.requests().empty());
    // The timer itself is gone, rather than firing with nothing to do.
    EXPECT_EQ(platform::Clock::shared().pendingTimers(), 0u);
}

TEST_F(AnalyticsClientTest, HitsCarryTrackerClientAndFields) {
    tracker->sendEvent("EVENT_CATEGORY_UX", "save_draft");
    tracker->sendEvent("EVENT_CATEGORY_SOCIAL", "share_fb", "a & b=c", 3);
    tracker->sendView("ViewController");
    const QStringList hits = client->pendingHits();
    ASSERT_EQ(hits.size(), 3);
    const QUrlQuery event = fieldsOf(hits[0]);
    EXPECT_EQ(event.queryItemValue("tid"), "UA-TEST-1");
    EXPECT_EQ(event.queryItemValue("cid"), defaults->getObject(QSGoogleAnlayticsClient::kClientIdKey).toString());
    EXPECT_EQ(event.queryItemValue("t"), "event");
    EXPECT_EQ(event.queryItemValue("ec"), "EVENT_CATEGORY_UX");
    EXPECT_EQ(event.queryItemValue("ea"), "save_draft");
    // A label or value that was not given is left out of the hit instead of being sent as empty
    // text or 0.
    EXPECT_FALSE(event.hasQueryItem("el"));
    EXPECT_FALSE(event.hasQueryItem("ev"));
    const QUrlQuery labelled = fieldsOf(hits[1]);
    // The ampersand and equals sign must be escaped in the hit, or they would split the label into
    // further fields. Full decoding turns them back for the comparison.
    EXPECT_EQ(labelled.queryItemValue("el", QUrl::FullyDecoded), "a & b=c");
    EXPECT_EQ(labelled.queryItemValue("ev"), "3");
    EXPECT_EQ(fieldsOf(hits[2]).queryItemValue("t"), "screenview");
    EXPECT_EQ(fieldsOf(hits[2]).queryItemValue("cd"), "ViewController");
}

TEST_F(AnalyticsClientTest, ClientIdAndUnsentHitsLastAcrossRuns) {
    const QString clientId = defaults->getObject(QSGoogleAnlayticsClient::kClientIdKey).toString();
    EXPECT_FALSE(clientId.isEmpty());
    // The next client takes its endpoint from this key. Without it, that client would drop the
    // stored hits at start, as the test without an endpoint shows.
    defaults->setObject(QSGoogleAnlayticsClient::kEndpointKey, client->endpoint().toString());
    enqueueViews(2);
    client->persistPendingHits();
    client.reset();
    QSGoogleAnlayticsClient nextRun(*defaults);
    EXPECT_EQ(nextRun.pendingHitCount(), 2);
    EXPECT_EQ(defaults->getObject(QSGoogleAnlayticsClient::kClientIdKey).toString(), clientId);
    QSGoogleAnlayticsClient runAfter(*defaults);
    EXPECT_EQ(runAfter.pendingHitCount(), 0) << "restored hits are taken, not copied";
}

TEST_F(AnalyticsClientTest, UncaughtExceptionIsKeptForTheNextRun) {
    const QString settingsPath = dir.file("settings.ini");
    enqueueViews(1);
    client->setTrackUncaughtExceptions(true);
    // The statement runs in a child process, so only the settings file carries its result back. It
    // throws on a thread of its own because GoogleTest could catch an exception in the test's
    // thread, whereas one that leaves a std::thread ends the process through std::terminate. The
    // empty pattern accepts whatever is printed.
    EXPECT_DEATH(
        {
            std::thread([] { throw std::runtime_error("disk on fire"); }).join();
        },
        "");
    platform::UserDefaults afterCrash(settingsPath);
    const QStringList saved = afterCrash.getObject(QSGoogleAnlayticsClient::kPendingHitsKey).toStringList();
    // The view already queued comes first and the exception is added behind it, so a crash does
    // not cost the earlier hits.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(fieldsOf(saved[0]).queryItemValue("cd"), "Screen1");
    const QUrlQuery exception = fieldsOf(saved[1]);
    EXPECT_EQ(exception.queryItemValue("t"), "exception");
    EXPECT_EQ(exception.queryItemValue("exd", QUrl::FullyDecoded), "disk on fire");
    EXPECT_EQ(exception.queryItemValue("exf"), "1");
}

class AnalyticsWrapperTest : public ::testing::Test {
protected:
    // In place before SetUp() and until after TearDown(). The shared client needs an endpoint to
    // keep hits, or lastHit() would have nothing to read.
    testing_support::ScopedAnalyticsEndpoint endpoint_;

    void SetUp() override {
        QSGoogleAnlayticsClient& shared = QSGoogleAnlayticsClient::sharedInstance();
        shared.setDefaultTracker(shared.trackerWithTrackingId("UA-WRAPPER-1"));
        platform::Trace::setSink([this](const std::string& line) { traces.push_back(line); });
    }
    // The sink points at this object and must not outlast it.
    void TearDown() override { platform::Trace::setSink({}); }

    // Reads only the newest hit, because the shared queue can still hold those of earlier tests.
    // At least one must be queued, since last() may not be called on an empty list.
    static QUrlQuery lastHit() { return fieldsOf(QSGoogleAnlayticsClient::sharedInstance().pendingHits().last()); }

    std::vector<std::string> traces;
};

TEST_F(AnalyticsWrapperTest, CategoriesHaveTheirTexts) {
    struct Case {
        int category;
        const char* text;
    };
    for (const Case& c : {Case{1, "EVENT_CATEGORY_MARKETING"}, Case{2, "EVENT_CATEGORY_UX"}, Case{3, "EVENT_CATEGORY_SOCIAL"}}) {
        QSGoogleAnlaytics::trackEventCategory(c.category, "startup_guide_go");
        EXPECT_EQ(lastHit().queryItemValue("ec"), c.text);
        EXPECT_EQ(lastHit().queryItemValue("ea"), "startup_guide_go");
        EXPECT_FALSE(lastHit().hasQueryItem("el"));
    }
    EXPECT_TRUE(traces.empty());
}

TEST_F(AnalyticsWrapperTest, UnknownCategorySendsAnEmptyTextAndTraces) {
    // Only 1 to 3 have a text. The event is still queued for 4, with its category present but
    // empty, and the trace is what reports the bad number.
    QSGoogleAnlaytics::trackEventCategory(4, "share_tw", "label");
    EXPECT_TRUE(lastHit().hasQueryItem("ec"));
    EXPECT_EQ(lastHit().queryItemValue("ec"), "");
    EXPECT_EQ(lastHit().queryItemValue("el"), "label");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("Failed Line:"), std::string::npos);
}

TEST_F(AnalyticsWrapperTest, ScreenViewsCarryTheScreenName) {
    QSGoogleAnlaytics::trackCurrentView("SettingViewController");
    EXPECT_EQ(lastHit().queryItemValue("t"), "screenview");
    EXPECT_EQ(lastHit().queryItemValue("cd"), "SettingViewController");
    EXPECT_EQ(lastHit().queryItemValue("tid"), "UA-WRAPPER-1");
}

}  // namespace
