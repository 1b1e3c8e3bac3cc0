#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Remote-notification types, as bits of the enabled-types mask.
enum QSRemoteNotificationType {
    QSRemoteNotificationTypeNone = 0,
    QSRemoteNotificationTypeBadge = 1 << 0,
    QSRemoteNotificationTypeSound = 1 << 1,
    QSRemoteNotificationTypeAlert = 1 << 2,
};

// The system's remote-notification service as the application sees it: registration for a set
// of types, answered later through the handlers with a device token or an error, the types the
// user allows, and the application's badge number.
class QSPushService {
public:
    using TokenHandler = std::function<void(const QByteArray& deviceToken)>;
    using ErrorHandler = std::function<void(const QString& error)>;

    virtual ~QSPushService() = default;

    virtual void registerForRemoteNotificationTypes(int types) = 0;
    virtual int enabledRemoteNotificationTypes() const = 0;
    virtual void setApplicationIconBadgeNumber(int number) = 0;
    virtual int applicationIconBadgeNumber() const = 0;

    void setHandlers(TokenHandler onRegistered, ErrorHandler onFailed) {
        onRegistered_ = std::move(onRegistered);
        onFailed_ = std::move(onFailed);
    }

protected:
    void reportToken(const QByteArray& token) const {
        if (onRegistered_) onRegistered_(token);
    }
    void reportError(const QString& error) const {
        if (onFailed_) onFailed_(error);
    }

private:
    TokenHandler onRegistered_;
    ErrorHandler onFailed_;
};
