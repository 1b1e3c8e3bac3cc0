#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// The one registration request to the push server: a GET of "/push/apns.php" with the device's
// facts as query values. Each value is percent-encoded on its own, so a device name holding
// "&", "=" or "?" stays one value. Sent asynchronously with a bounded wait.
class QSPushRegistration : public QObject {
public:
    struct Fields {
        QString appName;
        QString appVersion;
        QString deviceUid;
        QString deviceToken;  // hexadecimal digits
        QString deviceName;
        QString deviceModel;
        QString deviceVersion;
        bool badgeEnabled = false;
        bool alertEnabled = false;
        bool soundEnabled = false;
    };
    // statusCode is 0 when no reply came (refused, timed out).
    using Completion = std::function<void(int statusCode, const QByteArray& body)>;

    static constexpr int kDefaultTimeoutMs = 15000;

    QSPushRegistration();
    ~QSPushRegistration() override;

    // Null when the host is empty or the address does not parse.
    static std::optional<QUrl> requestUrl(const QString& scheme, const QString& host, const Fields& fields);
    static QString queryString(const Fields& fields);

    void send(const QUrl& url, Completion completion);
    void setTimeoutMs(int milliseconds) { timeoutMs_ = milliseconds; }

private:
    QNetworkAccessManager* network_;
    int timeoutMs_ = kDefaultTimeoutMs;
};
