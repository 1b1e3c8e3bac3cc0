/*
 * Picks one of three text languages from the current locale and returns the numbered texts, image
 * file names and country code that go with it. Calls without a language argument work it out
 * afresh: currentCountryCode and currentFirstLanguage feed languageFor, and the result goes to the
 * overload that takes a language. The texts come from LocaleManagerTable; nothing is cached here.
 */
#include "foundation/LocaleManager.h"

#include <QLocale>
#include <QStringList>

#include "foundation/LocaleManagerTable.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"

namespace {

// "ja-JP", "ko_KR.UTF-8" and "en" all start with the primary language subtag.
QString primarySubtag(const QString& language) {
    // The encoding goes first, then the region: "ko_KR.UTF-8" becomes "ko_KR" and then "ko".
    QString subtag = language.section(QLatin1Char('.'), 0, 0);
    subtag = subtag.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    return subtag.toLower();
}

// The territory of a POSIX locale name such as "en_JP.UTF-8@euro", or empty.
QString territoryOfLocaleName(const QByteArray& name) {
    const QString text = QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QString territory = text.section(QLatin1Char('_'), 1, 1);
    // "en_JP.UTF-8@euro" is cut to "en_JP" and gives "JP"; "C" has no second part and gives an
    // empty string.
    return territory.size() == 2 ? territory.toUpper() : QString();
}

// Qt folds a pair it has no data for ("en_JP") into the language's usual region, so for the
// system locale the region is read from the environment, where it is still whole.
QString systemTerritory() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        // The first variable that is set decides, even when it names no territory: LC_ALL=C hides
        // LANG=ja_JP.UTF-8, and the caller then falls back to QLocale.
        if (value.isEmpty()) continue;
        return territoryOfLocaleName(value);
    }
    return QString();
}

}  // namespace

int LocaleManager::languageFor(const QString& countryCode, const QString& firstLanguage) {
    const QString language = primarySubtag(firstLanguage);
    // Japanese is tested first, so country "KR" with language "ja" gives Japanese. The country is
    // compared as it is and must be upper case; the language has been lowered.
    if (countryCode == QLatin1String("JP") || language == QLatin1String("ja")) return LOCALE_JAPANESE;
    if (countryCode == QLatin1String("KR") || language == QLatin1String("ko")) return LOCALE_KOREAN;
    return LOCALE_ENGLISH;
}

QString LocaleManager::currentCountryCode() {
    const QLocale locale;
    // A default locale that differs from the system's was chosen by the program, so the
    // environment must not override it.
    if (locale == QLocale::system()) {
        const QString fromEnvironment = systemTerritory();
        if (!fromEnvironment.isEmpty()) return fromEnvironment;
    }
    if (locale.territory() == QLocale::AnyTerritory) return QString();
    return QLocale::territoryToCode(locale.territory());
}

QString LocaleManager::currentFirstLanguage() {
    const QLocale locale;
    const QStringList languages = locale.uiLanguages();
    if (!languages.isEmpty()) return languages.first();
    return QLocale::languageToCode(locale.language());
}

int LocaleManager::currentLanguage() { return languageFor(currentCountryCode(), currentFirstLanguage()); }

QString LocaleManager::stringByLocale(int textId) { return stringByLocale(textId, currentLanguage()); }

QString LocaleManager::stringByLocale(int textId, int language) {
    if (textId < kFirstTextId || textId > kLastTextId) {
        MX_TRACE_FAILED();
        return QString();
    }
    if (language != LOCALE_JAPANESE && language != LOCALE_KOREAN) language = LOCALE_ENGLISH;
    const QString text = LocaleManagerTable::shared().text(textId, language);
    // Null also covers an id whose entry has no string for this language.
    if (text.isNull()) {
        MX_TRACE_FAILED();
        return QString();
    }
    if (textId == kPhotoCountTextId) {
        // MXProperty::load sets maxImages_ to the same 8 and 6, so the two places must change
        // together.
        const int photoCount = QSDeviceInfo::isPad() ? 8 : 6;
        return QString(text).replace(QLatin1String("%d"), QString::number(photoCount));
    }
    return text;
}

QString LocaleManager::getLocale() {
    const QString country = currentCountryCode();
    // Language can outweigh region: "ja" in region "US" returns "JP", while "en" in "US" returns
    // "US".
    switch (languageFor(country, currentFirstLanguage())) {
        case LOCALE_JAPANESE: return QStringLiteral("JP");
        case LOCALE_KOREAN: return QStringLiteral("KR");
        default: return country.isEmpty() ? QString() : country;
    }
}

QString LocaleManager::stringByLocalePngName(const QString& baseName) {
    return stringByLocalePngName(baseName, currentLanguage());
}

QString LocaleManager::stringByLocalePngName(const QString& baseName, int language) {
    switch (language) {
        case LOCALE_JAPANESE: return baseName + QStringLiteral("_jp.png");
        case LOCALE_ENGLISH: return baseName + QStringLiteral("_eng.png");
        case LOCALE_KOREAN: return baseName + QStringLiteral("_kr.png");
        // Unlike stringByLocale, an unknown language does not fall back to English here but gives
        // a null name.
        default:
            MX_TRACE_FAILED();
            return QString();
    }
}
