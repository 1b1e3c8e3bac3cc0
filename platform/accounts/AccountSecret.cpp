/*
 * Packs a token and its optional secret into compact JSON text and unpacks them again.
 */
#include "platform/accounts/AccountSecret.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

QString AccountSecret::serialized() const {
    QJsonObject object{{QStringLiteral("token"), token}};
    if (!tokenSecret.isEmpty()) object.insert(QStringLiteral("secret"), tokenSecret);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

AccountSecret AccountSecret::parse(const QString& stored) {
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
    if (!document.isObject()) return {stored, QString()};
    const QJsonObject object = document.object();
    // A member that is missing or no string reads as empty, so {"secret":"x"} gives a result whose
    // isValid() is false.
    return {object.value(QStringLiteral("token")).toString(), object.value(QStringLiteral("secret")).toString()};
}

}  // namespace platform
