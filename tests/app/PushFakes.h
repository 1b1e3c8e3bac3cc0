/*
 * Test doubles for the push service, the alert screen and the URL opener, so notification code can
 * run without a device. Calls are written down in public fields, and the test plays the other side
 * itself: it fires a token or an error, runs a stored alert callback, or changes which schemes
 * count as openable.
 */
#pragma once

#include <QSet>
#include <QUrl>
#include <vector>

#include "app/QSNotiAlertPresenter.h"
#include "app/QSPushService.h"
#include "app/QSUrlOpener.h"

namespace testing_support {

// The remote-notification service as a test drives it: it records what the application asks
// and answers registration only when the test says so.
class FakePushService : public QSPushService {
public:
    void registerForRemoteNotificationTypes(int types) override { registeredTypes.push_back(types); }
    int enabledRemoteNotificationTypes() const override { return enabledTypes; }
    void setApplicationIconBadgeNumber(int number) override {
        badgeNumber = number;
        ++badgeWrites;
    }
    int applicationIconBadgeNumber() const override { return badgeNumber; }

    void fireToken(const QByteArray& token) const { reportToken(token); }
    void fireError(const QString& error) const { reportError(error); }

    std::vector<int> registeredTypes;
    int enabledTypes = QSRemoteNotificationTypeBadge | QSRemoteNotificationTypeSound | QSRemoteNotificationTypeAlert;
    // Starts at -1, a value that clearing to 0 does not leave behind, so an untouched badge can be
    // told from a cleared one.
    int badgeNumber = -1;
    int badgeWrites = 0;
};

struct ShownAlert {
    QString title;
    QString message;
    QString cancelButton;
    QStringList otherButtons;
    QSNotiAlertPresenter::Clicked clicked;
};

class RecordingAlertPresenter : public QSNotiAlertPresenter {
public:
    void showAlert(const QString& title, const QString& message, const QString& cancelButton,
                   const QStringList& otherButtons, Clicked clicked) override {
        // The callback is kept, not run, so a test can press a button later, in an order of its
        // choosing, or not at all.
        alerts.push_back({title, message, cancelButton, otherButtons, std::move(clicked)});
    }
    std::vector<ShownAlert> alerts;
};

class RecordingUrlOpener : public QSUrlOpener {
public:
    bool canOpenURL(const QUrl& url) const override { return openableSchemes.contains(url.scheme()); }
    bool openURL(const QUrl& url) override {
        // Encoded in full, so that an escape such as %2F stays visible when a test compares the
        // text.
        opened.push_back(url.toString(QUrl::FullyEncoded));
        return true;
    }
    QSet<QString> openableSchemes{"http", "https"};
    std::vector<QString> opened;
};

}  // namespace testing_support
