/*
 * Reads the numbered texts from a JSON resource into a map and looks them up by id and language
 * index. shared loads the file on first use through fromJson, which skips entries without a usable
 * id, and text answers from the finished map.
 */
#include "foundation/LocaleManagerTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AppPaths.h"
#include "platform/Trace.h"

namespace {

// The order must match the LocaleLanguage values, because the language number indexes the array.
constexpr const char* kLanguageKeys[3] = {"ja", "en", "ko"};

}  // namespace

const LocaleManagerTable& LocaleManagerTable::shared() {
    // The result is kept for the whole process, so a failed load is not tried again.
    static const LocaleManagerTable table = [] {
        QFile file(platform::AppPaths::resource("texts/texts.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            MX_TRACE("no text table at %s", qPrintable(file.fileName()));
            return LocaleManagerTable();
        }
        return fromJson(file.readAll());
    }();
    return table;
}

LocaleManagerTable LocaleManagerTable::fromJson(const QByteArray& json) {
    LocaleManagerTable table;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        MX_TRACE("text table unreadable: %s", qPrintable(error.errorString()));
        return table;
    }
    // Without a "texts" array the loop has nothing to visit and the table stays empty.
    for (const QJsonValue& entry : document.object().value("texts").toArray()) {
        const QJsonObject object = entry.toObject();
        const int id = object.value("id").toInt(-1);
        if (id < 0) continue;
        Texts texts;
        for (int language = 0; language < 3; ++language) {
            texts[language] = object.value(kLanguageKeys[language]).toString();
        }
        // A repeated id replaces the earlier entry.
        table.texts_[id] = texts;
    }
    return table;
}

QString LocaleManagerTable::text(int textId, int language) const {
    const auto found = texts_.find(textId);
    // The range check must come before the array index below.
    if (found == texts_.end() || language < 0 || language > 2) return QString();
    return found->second[language];
}
