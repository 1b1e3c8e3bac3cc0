/*
 * Keeps one random token in the settings as hex text and reports it through the main queue.
 */
#include "app/QSLocalPushService.h"

#include <QRandomGenerator>

#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

namespace {

constexpr int kTokenBytes = 32;

}  // namespace

QSLocalPushService::QSLocalPushService(platform::UserDefaults& defaults) : defaults_(defaults) {}

QByteArray QSLocalPushService::deviceToken() {
    const QByteArray stored = QByteArray::fromHex(defaults_.getObject(kTokenKey).toByteArray());
    // A missing, damaged or shortened value fails this size test and is replaced.
    if (stored.size() == kTokenBytes) return stored;
    QByteArray token(kTokenBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words: 32 bytes are 8 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), kTokenBytes / 4);
    defaults_.setObject(kTokenKey, token.toHex());
    return token;
}

void QSLocalPushService::registerForRemoteNotificationTypes(int types) {
    // Written only when absent, so registering again keeps the types the user has narrowed.
    if (!defaults_.contains(kEnabledTypesKey)) defaults_.setInt(kEnabledTypesKey, types);
    const QByteArray token = deviceToken();
    // The posted call may outlive the service; the expired pointer then stops it before this is
    // used.
    platform::MainQueue::post([this, token, alive = std::weak_ptr<int>(lifetime_)] {
        if (!alive.expired()) reportToken(token);
    });
}

int QSLocalPushService::enabledRemoteNotificationTypes() const {
    return static_cast<int>(defaults_.getInt(kEnabledTypesKey));
}
