#pragma once

#include <QUrl>

#include "foundation/QSGoogleAnlayticsClient.h"

namespace testing_support {

// Gives the shared analytics client an endpoint while alive, so that the hits screens send are
// queued where a test reads them (without one nothing is kept). Nothing is dispatched unless a
// test sets an interval; the endpoint, and with it the empty queue, is put back afterwards.
class ScopedAnalyticsEndpoint {
public:
    ScopedAnalyticsEndpoint() : previous_(client().endpoint()) {
        client().setEndpoint(QUrl(QStringLiteral("http://analytics.invalid/collect")));
    }
    ~ScopedAnalyticsEndpoint() {
        client().setEndpoint(QUrl());
        client().setEndpoint(previous_);
    }
    ScopedAnalyticsEndpoint(const ScopedAnalyticsEndpoint&) = delete;
    ScopedAnalyticsEndpoint& operator=(const ScopedAnalyticsEndpoint&) = delete;

private:
    static QSGoogleAnlayticsClient& client() { return QSGoogleAnlayticsClient::sharedInstance(); }
    QUrl previous_;
};

}  // namespace testing_support
