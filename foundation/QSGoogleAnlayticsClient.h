#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Clock.h"

class QNetworkAccessManager;
class QSGoogleAnlayticsTracker;

namespace platform {
class UserDefaults;
}

// The usage-analytics client: trackers queue hits here, and every dispatch interval the queue
// goes out in batches as HTTP POSTs (one hit a line) to the configured endpoint. Without an
// endpoint a hit is dropped as it comes: nothing is queued, stored or sent. A batch that fails
// stays queued, up to a bound (the oldest go first, traced once), and the queue survives the
// process when it ends through an uncaught exception.
class QSGoogleAnlayticsClient {
public:
    static constexpr const char* kTrackingIdKey = "analytics_tracking_id";
    static constexpr const char* kEndpointKey = "analytics_endpoint";
    static constexpr const char* kClientIdKey = "analytics_client_id";
    static constexpr const char* kPendingHitsKey = "analytics_pending_hits";
    static constexpr int kDefaultMaxPendingHits = 1000;
    static constexpr int kDefaultBatchSize = 20;
    static constexpr int kRequestTimeoutMs = 15000;

    static QSGoogleAnlayticsClient& sharedInstance();

    explicit QSGoogleAnlayticsClient(platform::UserDefaults& defaults);
    ~QSGoogleAnlayticsClient();

    void setTrackUncaughtExceptions(bool track);
    bool trackUncaughtExceptions() const { return trackUncaughtExceptions_; }
    // Seconds between dispatches; 0 or less stops the automatic dispatch.
    void setDispatchInterval(double seconds);
    double dispatchInterval() const { return dispatchInterval_; }
    void setDebug(bool debug) { debug_ = debug; }
    bool isDebug() const { return debug_; }

    QSGoogleAnlayticsTracker* trackerWithTrackingId(const QString& trackingId);
    void setDefaultTracker(QSGoogleAnlayticsTracker* tracker) { defaultTracker_ = tracker; }
    QSGoogleAnlayticsTracker* defaultTracker() const { return defaultTracker_; }

    QUrl endpoint() const { return endpoint_; }
    // An empty endpoint also drops what was queued.
    void setEndpoint(const QUrl& endpoint);
    bool hasEndpoint() const;
    void setMaxPendingHits(int maxHits) { maxPendingHits_ = maxHits; }
    void setBatchSize(int batchSize) { batchSize_ = batchSize; }

    void enqueueHit(const QString& hit);
    int pendingHitCount() const;
    QStringList pendingHits() const;
    // Sends the next batch now, unless one is on its way or there is nowhere to send it.
    void dispatch();
    bool isDispatching() const { return dispatching_; }

    // Keeps the queue in the settings store for the next run.
    void persistPendingHits();
    // Tests: forgets the queue, the default tracker and the dispatch timer, and takes the
    // endpoint from the settings again, as a new process would.
    void resetForTesting();
    // What the uncaught-exception hook does before the process ends.
    void recordUncaughtException(const QString& description);

private:
    void scheduleDispatch();
    void finishDispatch(const QStringList& batch, bool delivered);
    void dropOverflow();
    QNetworkAccessManager* network();

    platform::UserDefaults& defaults_;
    mutable std::mutex mutex_;
    std::deque<QString> pendingHits_;
    QStringList inFlight_;
    std::map<QString, std::unique_ptr<QSGoogleAnlayticsTracker>> trackers_;
    QSGoogleAnlayticsTracker* defaultTracker_ = nullptr;
    QString clientId_;
    QUrl endpoint_;
    QPointer<QNetworkAccessManager> network_;
    platform::Clock::TimerId dispatchTimer_ = 0;
    double dispatchInterval_ = 0;
    int maxPendingHits_ = kDefaultMaxPendingHits;
    int batchSize_ = kDefaultBatchSize;
    bool trackUncaughtExceptions_ = false;
    bool debug_ = false;
    bool dispatching_ = false;
    bool overflowTraced_ = false;
    // Replies check it, so a reply that comes after the client went is dropped.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
