/*
 * Carries push notifications from arrival to action and reports the device's push token to a
 * server. The token arrives through a handler some time after launch has registered, waits in
 * notiToken_, and is sent when the application stops being active, unless the stored flags show
 * that nothing has changed. A notification is unpacked into notification_, shown as an alert and,
 * if the user agrees, turned into an address to open. The push service, alerts, opener and
 * settings are references and must outlive the delegate.
 */
#include "app/QSNotiDelegate.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUuid>

#include "app/QSNotiAlertPresenter.h"
#include "app/QSPushService.h"
#include "app/QSUrlOpener.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"

namespace {

constexpr int kRemoteNotificationTypes =
    QSRemoteNotificationTypeBadge | QSRemoteNotificationTypeSound | QSRemoteNotificationTypeAlert;

// Requires a host as well as the scheme, so an address that names http but no host is refused.
bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Escapes the separators too, so an id stays one path segment: "12/3" becomes "12%2F3".
QString encodedId(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

}  // namespace

QSNotiDelegate::QSNotiDelegate(QSPushService& push, QSNotiAlertPresenter& alerts, QSUrlOpener& urls,
                               platform::UserDefaults& defaults)
    : push_(push), alerts_(alerts), urls_(urls), defaults_(defaults), registration_(std::make_unique<QSPushRegistration>()) {
    // Set before any registration, so that a token cannot arrive without a receiver.
    push_.setHandlers([this](const QByteArray& token) { didRegisterForRemoteNotificationsWithDeviceToken(token); },
                      [this](const QString& error) { didFailToRegisterForRemoteNotificationsWithError(error); });
}

// The service may live on, and its handlers point at this object.
QSNotiDelegate::~QSNotiDelegate() { push_.setHandlers({}, {}); }

QSNotiDelegate::DeviceFacts QSNotiDelegate::currentDeviceFacts() {
    const platform::DeviceProfile& device = platform::DeviceProfile::current();
    // The name is that of the real machine, while model and system version are those of the device
    // profile in use.
    return DeviceFacts{QCoreApplication::applicationVersion(), QSysInfo::machineHostName(), device.modelString,
                       device.systemVersion};
}

bool QSNotiDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    MX_TRACE("didFinishLaunchingWithOptions");
    notiReceived_ = false;
    // Clearing comes before the launch notification is handled; done afterwards it would wipe what
    // was just stored.
    clearNotification();
    push_.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
    push_.setApplicationIconBadgeNumber(0);
    // Present when a notification started the application; it then takes the same route as one
    // received while running.
    const QVariant launchNotification = launchOptions.value(kLaunchRemoteNotificationKey);
    if (launchNotification.isValid()) didReceiveRemoteNotification(launchNotification.toMap());
    return true;
}

void QSNotiDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    MX_TRACE("didRegisterForRemoteNotificationsWithDeviceToken");
    // Only kept here; registerTokenToServer sends it at the next resign.
    notiToken_ = deviceToken;
}

void QSNotiDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& error) {
    MX_TRACE("didFailToRegisterForRemoteNotificationsWithError");
    MX_TRACE("Error in registration. Error: %s", qPrintable(error));
}

void QSNotiDelegate::applicationDidBecomeActive() { push_.setApplicationIconBadgeNumber(0); }

void QSNotiDelegate::applicationWillResignActive() { registerTokenToServer(); }

bool QSNotiDelegate::checkRegistered() const {
    // Counts as registered only if an earlier report succeeded and all three stored flags equal
    // the current types. If sound was on at that time and is now off, the flags differ and the
    // next resign reports again.
    if (!defaults_.getBool(kRegisteredKey)) return false;
    const int types = push_.enabledRemoteNotificationTypes();
    // The bool conversion matters: a masked bit can be greater than 1 and would then not compare
    // equal to true.
    return defaults_.getBool(kBadgeKey) == bool(types & QSRemoteNotificationTypeBadge) &&
           defaults_.getBool(kAlertKey) == bool(types & QSRemoteNotificationTypeAlert) &&
           defaults_.getBool(kSoundKey) == bool(types & QSRemoteNotificationTypeSound);
}

QSPushRegistration::Fields QSNotiDelegate::registrationFields(int types) const {
    const DeviceFacts facts = deviceFacts_();
    QSPushRegistration::Fields fields;
    fields.appName = QStringLiteral("Multiplo");
    fields.appVersion = facts.appVersion;
    // Made anew for each request and not stored, so two reports from one device carry different
    // values.
    fields.deviceUid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    fields.deviceToken = QString::fromLatin1(notiToken_.toHex());
    fields.deviceName = facts.deviceName;
    fields.deviceModel = facts.deviceModel;
    fields.deviceVersion = facts.systemVersion;
    fields.badgeEnabled = types & QSRemoteNotificationTypeBadge;
    fields.alertEnabled = types & QSRemoteNotificationTypeAlert;
    fields.soundEnabled = types & QSRemoteNotificationTypeSound;
    return fields;
}

void QSNotiDelegate::registerTokenToServer() {
    // An empty token means that none has arrived yet or that this run has already used it.
    if (notiToken_.isEmpty() || checkRegistered()) {
        MX_TRACE("DO NOTHING");
        return;
    }
    // Read once and used for both the request and the flags, so the flags record what was sent
    // even if the setting changes before the answer.
    const int types = push_.enabledRemoteNotificationTypes();
    // Must be built before the token is cleared, as it copies the token as hex.
    const QSPushRegistration::Fields fields = registrationFields(types);
    // One attempt per registration: the token goes whatever the outcome.
    notiToken_.clear();
    // The default applies only when the key is absent; a stored scheme is passed on as it is.
    const QString scheme = defaults_.contains(kPushSchemeKey) ? defaults_.getObject(kPushSchemeKey).toString()
                                                              : QStringLiteral("https");
    const std::optional<QUrl> url =
        QSPushRegistration::requestUrl(scheme, defaults_.getObject(kPushHostKey).toString(), fields);
    if (!url) {
        MX_TRACE("no push server configured");
        return;
    }
    MX_TRACE("Register URL: %s", qPrintable(url->toString(QUrl::FullyEncoded)));
    registration_->send(*url, [this, types](int status, const QByteArray& body) {
        MX_TRACE("Return Data: %s", body.constData());
        // Only a success marks the device as known; an error page must be retried next run.
        if (status >= 200 && status < 300) writeRegisteredFlags(types);
        // Called for failures too, with the status as received.
        if (reportFinished_) reportFinished_(status);
    });
}

// Writes the same four keys that checkRegistered compares, so the two must change together.
void QSNotiDelegate::writeRegisteredFlags(int types) {
    defaults_.setBool(kRegisteredKey, true);
    defaults_.setBool(kBadgeKey, types & QSRemoteNotificationTypeBadge);
    defaults_.setBool(kAlertKey, types & QSRemoteNotificationTypeAlert);
    defaults_.setBool(kSoundKey, types & QSRemoteNotificationTypeSound);
    defaults_.synchronize();
}

void QSNotiDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    // Storing also raises notiReceived_, without which showAlert returns at once.
    storeNotification(userInfo);
    showAlert();
}

void QSNotiDelegate::storeNotification(const QVariantMap& userInfo) {
    // A missing key gives an empty string, so the code further on tests for empty and not for
    // presence. The message alone is nested, under "aps" and then "alert".
    notification_.title = userInfo.value("title").toString();
    notification_.action = userInfo.value("zedo1").toString();
    notification_.param2 = userInfo.value("zedo2").toString();
    notification_.param3 = userInfo.value("zedo3").toString();
    notification_.param4 = userInfo.value("zedo4").toString();
    notification_.message = userInfo.value("aps").toMap().value("alert").toString();
    MX_TRACE("title[%s] arg1[%s]arg2[%s]arg3[%s]arg4[%s]", qPrintable(notification_.title),
             qPrintable(notification_.action), qPrintable(notification_.param2), qPrintable(notification_.param3),
             qPrintable(notification_.param4));
    notiReceived_ = true;
}

void QSNotiDelegate::showAlert() {
    if (!notiReceived_) return;
    // Lowered before showing, so another showAlert without a new notification does nothing.
    notiReceived_ = false;
    const QString title = notification_.title.isEmpty() ? QStringLiteral("Notice") : notification_.title;
    // Each alert acts on the notification it shows, even if another arrives while it is up.
    const Notification shown = notification_;
    alerts_.showAlert(title, notification_.message, QStringLiteral("No,Thanks"), {QStringLiteral("Go")},
                      [this, shown](int buttonIndex) { buttonClicked(buttonIndex, shown); });
}

// Acts on whatever is stored now, unlike the handler above, which carries its own copy.
void QSNotiDelegate::alertView(int buttonIndex) { buttonClicked(buttonIndex, notification_); }

// Taken by value because alertView passes notification_ itself, which is reset at the end.
void QSNotiDelegate::buttonClicked(int buttonIndex, Notification notification) {
    MX_TRACE("buttonIndex[%d]", buttonIndex);
    // Index 1 is "Go". The cancel button, 0, skips the action and only clears the stored state.
    if (buttonIndex == 1) perform(notification);
    notiReceived_ = false;
    clearNotification();
}

void QSNotiDelegate::clearNotification() { notification_ = Notification(); }

// Matching is exact, including case: "iTunes" is known, "itunes" gives QSPushActionNone and ends
// in perform's trace.
int QSNotiDelegate::getAPNSTypeFromParam(const QString& param) {
    if (param == QLatin1String("redirect")) return QSPushActionRedirect;
    if (param == QLatin1String("iTunes")) return QSPushActionITunes;
    if (param == QLatin1String("instagram")) return QSPushActionInstagram;
    if (param == QLatin1String("facebook")) return QSPushActionFacebook;
    return QSPushActionNone;
}

void QSNotiDelegate::perform(const Notification& notification) {
    const int action = getAPNSTypeFromParam(notification.action);
    switch (action) {
        case QSPushActionRedirect: parseRedirect(notification); break;
        case QSPushActionITunes: parseGoiTunes(notification); break;
        case QSPushActionInstagram: parseInstagram(notification); break;
        case QSPushActionFacebook: parseFacebook(notification); break;
        default: MX_TRACE("Unknown type [%d]", action); break;
    }
}

// Addresses in a notification come from outside: only web addresses are opened.
void QSNotiDelegate::openWebAddress(const QString& address) {
    // Strict parsing makes a malformed address invalid, such as one with a bare space in its path,
    // where Qt's tolerant mode would repair it.
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        MX_TRACE("not a web address: %s", qPrintable(address));
        return;
    }
    urls_.openURL(url);
}

void QSNotiDelegate::parseRedirect(const Notification& notification) {
    MX_TRACE("parseRedirect");
    if (!notification.param2.isEmpty()) openWebAddress(notification.param2);
}

void QSNotiDelegate::parseGoiTunes(const Notification& notification) {
    MX_TRACE("parseGoiTunes");
    QString storeId;
    // Prefers the pad's own id, but only on a pad and only when param3 says "isPad". With param2
    // "111" and param4 "222", a pad then opens 222 and a phone 111. If param4 is empty, a pad uses
    // param2 as well.
    if (!notification.param4.isEmpty() && notification.param3 == QLatin1String("isPad") && QSDeviceInfo::isPad()) {
        storeId = notification.param4;
    } else if (!notification.param2.isEmpty()) {
        storeId = notification.param2;
    }
    if (storeId.isEmpty()) return;
    // A stored store address replaces the default. Either way the result passes through
    // openWebAddress, so a setting that is no web address opens nothing.
    QString store = defaults_.getObject(kStoreAddressKey).toString();
    if (store.isEmpty()) store = QString::fromLatin1(kDefaultStoreAddress);
    openWebAddress(store + QStringLiteral("/app/id") + encodedId(storeId));
}

void QSNotiDelegate::parseInstagram(const Notification& notification) {
    MX_TRACE("parseInstagram");
    // Both are required up front, so the web address is there to fall back on when the app's
    // cannot be opened.
    if (notification.param2.isEmpty() || notification.param3.isEmpty()) return;
    const QUrl appAddress(notification.param2, QUrl::StrictMode);
    // The opener decides whether the app's address has a handler; if not, param3 is opened in its
    // place.
    if (appAddress.isValid() && urls_.canOpenURL(appAddress)) {
        urls_.openURL(appAddress);
        return;
    }
    openWebAddress(notification.param3);
}

void QSNotiDelegate::parseFacebook(const Notification& notification) {
    MX_TRACE("parseFacebook");
    if (notification.param2.isEmpty() || notification.param3.isEmpty()) return;
    // Here param2 is an id and not an address: 42 gives an address ending in profile/42. The
    // encoding keeps other characters from changing its path.
    const QUrl profile(QStringLiteral("fb://profile/") + encodedId(notification.param2), QUrl::StrictMode);
    // The return below keeps the web page from opening as well when the app's address is accepted.
    if (profile.isValid() && urls_.canOpenURL(profile)) {
        urls_.openURL(profile);
        return;
    }
    MX_TRACE("no facebook app");
    openWebAddress(notification.param3);
}
