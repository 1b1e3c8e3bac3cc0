#pragma once

#include <QString>

class QSGoogleAnlayticsClient;

// One analytics property: screen views, events and exceptions become hits of this tracking
// identifier, queued on the client that made the tracker.
class QSGoogleAnlayticsTracker {
public:
    QSGoogleAnlayticsTracker(QSGoogleAnlayticsClient& client, QString trackingId, QString clientId);

    QString trackingId() const { return trackingId_; }

    void sendView(const QString& screenName);
    // An empty label is left out; value < 0 means none.
    void sendEvent(const QString& category, const QString& action, const QString& label = QString(), long long value = -1);
    void sendException(const QString& description, bool fatal);

private:
    QString commonFields(const char* hitType) const;

    QSGoogleAnlayticsClient& client_;
    QString trackingId_;
    QString clientId_;
};
