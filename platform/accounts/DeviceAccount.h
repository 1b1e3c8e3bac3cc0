#pragma once

#include <QString>

namespace platform {

// One signed-in account of a social service, known by its user name. Its access token lives in
// the secure store under credentialKey().
struct DeviceAccount {
    QString type;  // "twitter", "facebook"
    QString userName;

    bool isValid() const { return !type.isEmpty() && !userName.isEmpty(); }
    QString credentialKey() const { return QStringLiteral("account/%1/%2").arg(type, userName); }
    bool operator==(const DeviceAccount& other) const { return type == other.type && userName == other.userName; }
};

}  // namespace platform
