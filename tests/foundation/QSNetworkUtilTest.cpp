#include <gtest/gtest.h>

#include "foundation/QSNetworkUtil.h"
#include "platform/UserDefaults.h"
#include "tests/foundation/LoopbackHttpServer.h"
#include "tests/support/MainQueuePump.h"

namespace {

using Flags = QSNetworkUtil::ReachabilityFlags;

class QSNetworkUtilTest : public ::testing::Test {
protected:
    void TearDown() override {
        QSNetworkUtil::setFlagsSource({});
        platform::UserDefaults::standard().remove(QSNetworkUtil::kProbeAddressKey);
    }
};

TEST_F(QSNetworkUtilTest, AnswerFollowsTheReachabilityFlags) {
    struct Case {
        const char* name;
        std::optional<Flags> flags;
        bool available;
    };
    const Case cases[] = {
        {"unreadable", std::nullopt, false},
        {"offline", Flags{false, false, false}, false},
        {"reachable", Flags{true, false, false}, true},
        {"connection required", Flags{true, true, false}, false},
        {"transient", Flags{false, false, true}, true},
        {"transient, connection required", Flags{false, true, true}, true},
    };
    for (const Case& c : cases) {
        QSNetworkUtil::setFlagsSource([&] { return c.flags; });
        EXPECT_EQ(QSNetworkUtil::isNetworkAvailable(), c.available) << c.name;
    }
}

TEST_F(QSNetworkUtilTest, ProbeIsFetchedFromTheNetworkEachTime) {
    testing_support::LoopbackHttpServer server;
    platform::UserDefaults::standard().setObject(QSNetworkUtil::kProbeAddressKey, server.baseUrl() + "/probe");
    QSNetworkUtil::setFlagsSource([] { return Flags{true, false, false}; });
    EXPECT_TRUE(QSNetworkUtil::isNetworkAvailable());
    EXPECT_TRUE(QSNetworkUtil::isNetworkAvailable());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requests().size() == 2; }));
    EXPECT_EQ(server.requests()[1].path(), "/probe");
    EXPECT_EQ(server.requests()[1].headers.value("cache-control"), "no-cache");
}

TEST_F(QSNetworkUtilTest, ProbeThatCannotStartMeansNo) {
    platform::UserDefaults::standard().setObject(QSNetworkUtil::kProbeAddressKey, "not an address");
    QSNetworkUtil::setFlagsSource([] { return Flags{true, false, false}; });
    EXPECT_FALSE(QSNetworkUtil::isNetworkAvailable());
}

TEST_F(QSNetworkUtilTest, SystemAnswersWithoutABackend) {
    // Containers usually load no network-information backend; the interfaces still answer.
    EXPECT_TRUE(QSNetworkUtil::systemFlags().has_value());
}

}  // namespace
