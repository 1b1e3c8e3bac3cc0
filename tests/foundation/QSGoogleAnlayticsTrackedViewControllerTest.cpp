#include <gtest/gtest.h>

#include <QUrlQuery>

#include "foundation/QSGoogleAnlayticsClient.h"
#include "foundation/QSGoogleAnlayticsTrackedViewController.h"
#include "platform/DeviceProfile.h"
#include "platform/controller/NavigationController.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "tests/support/ScopedAnalyticsEndpoint.h"

namespace {

QStringList screenViews() {
    QStringList names;
    for (const QString& hit : QSGoogleAnlayticsClient::sharedInstance().pendingHits()) {
        const QUrlQuery fields(hit);
        if (fields.queryItemValue("t") == "screenview") names << fields.queryItemValue("cd");
    }
    return names;
}

TEST(QSGoogleAnlayticsTrackedViewController, EveryAppearanceSendsOneScreenView) {
    testing_support::ScopedAnalyticsEndpoint endpoint;
    QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
    analytics.setDefaultTracker(analytics.trackerWithTrackingId("UA-SCREENS-1"));
    platform::Window window(*platform::DeviceProfile::named("phone5"));
    window.makeKey();
    auto* home = new QSGoogleAnlayticsTrackedViewController("ViewController");
    auto* navigation = new platform::NavigationController(home);
    window.setRootViewController(navigation);
    EXPECT_EQ(screenViews(), QStringList{"ViewController"});

    // A panel made anew for each showing reports its first appearance too.
    for (int showing = 0; showing < 2; ++showing) {
        auto* panel = new QSGoogleAnlayticsTrackedViewController("SettingViewController");
        window.view()->addSubview(panel->view());
        panel->view()->removeFromSuperview();
        delete panel;
    }
    EXPECT_EQ(screenViews(), (QStringList{"ViewController", "SettingViewController", "SettingViewController"}));
}

}  // namespace
