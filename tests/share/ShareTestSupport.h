#pragma once

#include <QImage>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Image.h"
#include "platform/UserDefaults.h"
#include "platform/accounts/AccountStore.h"
#include "platform/securestore/InMemorySecureStore.h"
#include "share/ShareSettings.h"
#include "tests/foundation/LoopbackHttpServer.h"

namespace testing_support {

inline platform::Image solidPicture(int width, int height, QColor colour = QColor(200, 40, 90)) {
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(colour);
    return platform::Image(pixels);
}

// A keyring in memory, both services pointed at a loopback server, and helpers to add accounts.
class ShareFixtureBase {
public:
    ShareFixtureBase() : secure(std::make_shared<platform::InMemorySecureStore>()) {
        platform::SecureStore::setShared(secure);
        ShareSettings::setValue(QStringLiteral("TwitterHost"), server.baseUrl());
        ShareSettings::setValue(QStringLiteral("FacebookGraphHost"), server.baseUrl());
        ShareSettings::setValue(QStringLiteral("FacebookAppId"), QStringLiteral("4242"));
    }
    ~ShareFixtureBase() { platform::SecureStore::setShared(nullptr); }

    void addAccount(const QString& type, const QString& userName) {
        platform::AccountStore::addAccount(platform::UserDefaults::standard(), {type, userName},
                                           QStringLiteral("token-") + userName);
    }

    std::shared_ptr<platform::InMemorySecureStore> secure;
    LoopbackHttpServer server;
};

}  // namespace testing_support
