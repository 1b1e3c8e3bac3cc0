#pragma once

#include <QString>

namespace platform {

// What the keyring holds for one account: the access token and, for services that sign each
// request (OAuth 1.0a), the token's secret. Kept as one small JSON text.
struct AccountSecret {
    QString token;
    QString tokenSecret;

    bool isValid() const { return !token.isEmpty(); }
    QString serialized() const;
    // A plain text that is no JSON object is taken as a bare token.
    static AccountSecret parse(const QString& stored);
};

}  // namespace platform
