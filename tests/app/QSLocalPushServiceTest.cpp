#include <gtest/gtest.h>

#include "app/QSLocalPushService.h"
#include "platform/UserDefaults.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"

namespace {

TEST(QSLocalPushService, AnswersRegistrationLaterWithATokenKeptAcrossRuns) {
    testing_support::TempDir dir;
    platform::UserDefaults defaults(dir.file("settings.ini"));
    std::vector<QByteArray> tokens;
    // Each pass builds a new service over the same settings, which is what a second run of the
    // application amounts to.
    for (int run = 0; run < 2; ++run) {
        QSLocalPushService service(defaults);
        service.setHandlers([&](const QByteArray& token) { tokens.push_back(token); }, {});
        service.registerForRemoteNotificationTypes(7);
        // No token has been added yet in this pass: the count is still 0 in the first run and 1 in
        // the second.
        EXPECT_EQ(tokens.size(), static_cast<size_t>(run)) << "registration answers on a later turn";
        ASSERT_TRUE(testing_support::pumpUntil([&] { return tokens.size() == static_cast<size_t>(run + 1); }));
        EXPECT_EQ(service.enabledRemoteNotificationTypes(), 7);
    }
    EXPECT_EQ(tokens[0].size(), 32);
    EXPECT_EQ(tokens[0], tokens[1]);
}

TEST(QSLocalPushService, UserNarrowedTypesStay) {
    testing_support::TempDir dir;
    platform::UserDefaults defaults(dir.file("settings.ini"));
    defaults.setInt(QSLocalPushService::kEnabledTypesKey, 1);
    QSLocalPushService service(defaults);
    service.registerForRemoteNotificationTypes(7);
    // Asking for 7 does not widen the stored 1.
    EXPECT_EQ(service.enabledRemoteNotificationTypes(), 1);
    // The registration's answer is still to come, so the queue is emptied here and the work does
    // not spill into the next test.
    testing_support::drainMainQueue();
}

}  // namespace

namespace {

TEST(QSLocalPushService, AnswerDueAfterTheServiceWentIsDropped) {
    testing_support::TempDir dir;
    platform::UserDefaults defaults(dir.file("settings.ini"));
    int answers = 0;
    {
        QSLocalPushService service(defaults);
        service.setHandlers([&](const QByteArray&) { ++answers; }, {});
        service.registerForRemoteNotificationTypes(7);
    }
    // The counter outlives the service, so an answer that was still delivered would be counted
    // here.
    testing_support::drainMainQueue();
    EXPECT_EQ(answers, 0);
}

}  // namespace
