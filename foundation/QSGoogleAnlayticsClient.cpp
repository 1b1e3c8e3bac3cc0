/*
 * Queues analytics hits and posts them in batches to a configured endpoint. A timer calls
 * dispatch, which moves hits from pendingHits_ to inFlight_ and posts them; the reply ends in
 * finishDispatch, which forgets the batch or puts it back. One batch is on its way at a time,
 * marked by dispatching_, and mutex_ guards the two hit lists. A terminate handler can record a
 * last exception and store the unsent hits, which the next client reads back.
 */
#include "foundation/QSGoogleAnlayticsClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <atomic>
#include <exception>

#include "foundation/QSGoogleAnlayticsTracker.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

// The client the terminate handler reports to, or null for none. It is atomic because any thread
// may be the one that terminates.
std::atomic<QSGoogleAnlayticsClient*> exceptionReporter{nullptr};
std::terminate_handler previousTerminateHandler = nullptr;

// The exception's type is known only by throwing it again and catching it. std::terminate can also
// be called with no exception active, hence the null check first.
QString describeCurrentException() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return QStringLiteral("terminate without an exception");
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("exception of an unknown type");
    }
}

[[noreturn]] void reportAndTerminate() {
    // The exchange lets only one caller report. If reporting itself ends in terminate, the second
    // entry finds null and goes straight on to the previous handler.
    if (QSGoogleAnlayticsClient* client = exceptionReporter.exchange(nullptr)) {
        client->recordUncaughtException(describeCurrentException());
    }
    if (previousTerminateHandler) previousTerminateHandler();
    // A terminate handler must not return, so this ends the process if the previous one did.
    std::abort();
}

}  // namespace

QSGoogleAnlayticsClient& QSGoogleAnlayticsClient::sharedInstance() {
    static QSGoogleAnlayticsClient* instance = new QSGoogleAnlayticsClient(platform::UserDefaults::standard());
    return *instance;  // kept for the life of the process, as the exception hook may need it last
}

QSGoogleAnlayticsClient::QSGoogleAnlayticsClient(platform::UserDefaults& defaults) : defaults_(defaults) {
    clientId_ = defaults_.getObject(kClientIdKey).toString();
    // The id is made once and stored, so later runs report under the same one.
    if (clientId_.isEmpty()) {
        clientId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        defaults_.setObject(kClientIdKey, clientId_);
    }
    endpoint_ = QUrl(defaults_.getObject(kEndpointKey).toString());
    // endpoint_ must be set before this test. Stored hits are taken over only when there is
    // somewhere to send them, and the key is removed either way, so a later start does not load
    // the same hits again.
    if (hasEndpoint()) {
        for (const QString& hit : defaults_.getObject(kPendingHitsKey).toStringList()) pendingHits_.push_back(hit);
    }
    if (defaults_.contains(kPendingHitsKey)) defaults_.remove(kPendingHitsKey);
}

void QSGoogleAnlayticsClient::setEndpoint(const QUrl& endpoint) {
    endpoint_ = endpoint;
    if (hasEndpoint()) return;
    std::lock_guard lock(mutex_);
    pendingHits_.clear();
}

bool QSGoogleAnlayticsClient::hasEndpoint() const { return endpoint_.isValid() && !endpoint_.isEmpty(); }

QSGoogleAnlayticsClient::~QSGoogleAnlayticsClient() {
    QSGoogleAnlayticsClient* self = this;
    // Clears the hook only if it still points to this client. A failed exchange overwrites its
    // first argument, so a local copy of this is passed.
    exceptionReporter.compare_exchange_strong(self, nullptr);
    // The timer's callback holds a bare this and must not fire after the client is gone.
    if (dispatchTimer_) platform::Clock::shared().cancel(dispatchTimer_);
}

void QSGoogleAnlayticsClient::setTrackUncaughtExceptions(bool track) {
    trackUncaughtExceptions_ = track;
    if (!track) {
        QSGoogleAnlayticsClient* self = this;
        exceptionReporter.compare_exchange_strong(self, nullptr);
        return;
    }
    exceptionReporter = this;
    static std::once_flag installed;
    // Installed once per process: a second set_terminate would return reportAndTerminate as the
    // previous handler, and it would then call itself for ever.
    std::call_once(installed, [] { previousTerminateHandler = std::set_terminate(reportAndTerminate); });
}

void QSGoogleAnlayticsClient::setDispatchInterval(double seconds) {
    dispatchInterval_ = seconds;
    scheduleDispatch();
}

// Cancels the running timer before it sets a new one, so two chains of dispatches never run side
// by side.
void QSGoogleAnlayticsClient::scheduleDispatch() {
    if (dispatchTimer_) platform::Clock::shared().cancel(dispatchTimer_);
    dispatchTimer_ = 0;
    if (dispatchInterval_ <= 0) return;
    dispatchTimer_ = platform::Clock::shared().schedule(dispatchInterval_, [this] {
        // This timer has fired, so its id is cleared before scheduleDispatch would try to cancel
        // it.
        dispatchTimer_ = 0;
        dispatch();
        scheduleDispatch();
    });
}

// The map lookup makes an empty slot for a new id, which is filled here; later calls with that id
// return the same tracker. The client owns it, so callers must not delete it.
QSGoogleAnlayticsTracker* QSGoogleAnlayticsClient::trackerWithTrackingId(const QString& trackingId) {
    std::unique_ptr<QSGoogleAnlayticsTracker>& tracker = trackers_[trackingId];
    if (!tracker) tracker = std::make_unique<QSGoogleAnlayticsTracker>(*this, trackingId, clientId_);
    return tracker.get();
}

void QSGoogleAnlayticsClient::enqueueHit(const QString& hit) {
    if (debug_) MX_TRACE("analytics hit %s", qPrintable(hit));
    if (!hasEndpoint()) return;  // nowhere to send it: not kept either
    std::lock_guard lock(mutex_);
    pendingHits_.push_back(hit);
    dropOverflow();
}

// Call with mutex_ held; it is not recursive, so locking here would deadlock. With a bound of 1000
// and 1003 hits, the 3 at the front go. A negative bound counts as 0.
void QSGoogleAnlayticsClient::dropOverflow() {
    const size_t bound = static_cast<size_t>(std::max(maxPendingHits_, 0));
    if (pendingHits_.size() <= bound) return;
    const size_t dropped = pendingHits_.size() - bound;
    pendingHits_.erase(pendingHits_.begin(), pendingHits_.begin() + static_cast<std::ptrdiff_t>(dropped));
    // The bound is kept quietly: one line when it first bites, not one a hit.
    if (overflowTraced_) return;
    overflowTraced_ = true;
    MX_TRACE("analytics queue full at %zu hits: the oldest are dropped from now on", bound);
}

// Hits in the batch on its way are not counted until a failure puts them back.
int QSGoogleAnlayticsClient::pendingHitCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(pendingHits_.size());
}

QStringList QSGoogleAnlayticsClient::pendingHits() const {
    std::lock_guard lock(mutex_);
    return QStringList(pendingHits_.begin(), pendingHits_.end());
}

QNetworkAccessManager* QSGoogleAnlayticsClient::network() {
    // Owned by the application object, so it goes before the event loop does.
    if (!network_) network_ = new QNetworkAccessManager(QCoreApplication::instance());
    return network_;
}

void QSGoogleAnlayticsClient::dispatch() {
    if (dispatching_ || !hasEndpoint() || !QCoreApplication::instance()) return;
    QStringList batch;
    {
        std::lock_guard lock(mutex_);
        while (!pendingHits_.empty() && batch.size() < batchSize_) {
            batch << pendingHits_.front();
            pendingHits_.pop_front();
        }
    }
    if (batch.isEmpty()) return;
    {
        std::lock_guard lock(mutex_);
        inFlight_ = batch;
    }
    dispatching_ = true;
    QNetworkRequest request(endpoint_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    // The timeout makes a stalled request finish too; without it dispatching_ could stay true and
    // block later batches.
    request.setTransferTimeout(kRequestTimeoutMs);
    QNetworkReply* reply = network()->post(request, batch.join(QLatin1Char('\n')).toUtf8());
    QObject::connect(reply, &QNetworkReply::finished, network(), [this, reply, batch, alive = std::weak_ptr<int>(lifetime_)] {
        // With no HTTP answer the attribute is empty and reads as 0, so a network error counts as
        // undelivered, as 404 does.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        // This test must come before any use of the client, which may be gone. The reply is
        // released first so that it is freed in either case.
        if (alive.expired()) return;
        finishDispatch(batch, status >= 200 && status < 300);
    });
}

void QSGoogleAnlayticsClient::finishDispatch(const QStringList& batch, bool delivered) {
    dispatching_ = false;
    {
        std::lock_guard lock(mutex_);
        inFlight_.clear();
    }
    if (debug_) MX_TRACE("analytics dispatch of %lld hits %s", static_cast<long long>(batch.size()), delivered ? "done" : "failed");
    if (delivered) return;
    // Back to the front, in their order, for the next dispatch.
    std::lock_guard lock(mutex_);
    // Walking backwards keeps the order: batch a, b before queue c pushes b, then a, and gives a,
    // b, c. If 20 hits return to 990 under a bound of 1000, the 10 oldest of the returned ones are
    // dropped.
    for (auto hit = batch.crbegin(); hit != batch.crend(); ++hit) pendingHits_.push_front(*hit);
    dropOverflow();
}

// The batch on its way goes first because its hits are older than the queued ones. When nothing is
// owed, an old stored list is removed so that the next run does not load it.
void QSGoogleAnlayticsClient::persistPendingHits() {
    QStringList hits;
    {
        std::lock_guard lock(mutex_);
        hits = inFlight_;  // not yet confirmed, so still owed
        for (const QString& hit : pendingHits_) hits << hit;
    }
    if (hits.isEmpty()) {
        if (!defaults_.contains(kPendingHitsKey)) return;
        defaults_.remove(kPendingHitsKey);
    } else {
        defaults_.setObject(kPendingHitsKey, hits);
    }
    defaults_.synchronize();
}

void QSGoogleAnlayticsClient::resetForTesting() {
    setTrackUncaughtExceptions(false);
    dispatchInterval_ = 0;
    scheduleDispatch();
    lifetime_ = std::make_shared<int>(0);  // a reply still on its way is dropped
    // The dropped reply will not reach finishDispatch, so the flag is cleared by hand; otherwise
    // dispatch would refuse to send again.
    dispatching_ = false;
    {
        std::lock_guard lock(mutex_);
        pendingHits_.clear();
        inFlight_.clear();
    }
    defaultTracker_ = nullptr;
    debug_ = false;
    maxPendingHits_ = kDefaultMaxPendingHits;
    batchSize_ = kDefaultBatchSize;
    endpoint_ = QUrl(defaults_.getObject(kEndpointKey).toString());
}

void QSGoogleAnlayticsClient::recordUncaughtException(const QString& description) {
    // The exception is sent before the queue is stored, so that its hit is among those kept for
    // the next run.
    if (defaultTracker_) defaultTracker_->sendException(description, true);
    persistPendingHits();
}
