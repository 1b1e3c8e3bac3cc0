#pragma once

#include <QString>

// Language index of the text table.
enum LocaleLanguage {
    LOCALE_JAPANESE = 0,
    LOCALE_ENGLISH = 1,
    LOCALE_KOREAN = 2,
};

// The longer user-visible sentences, by number, in Japanese, English and Korean. The language
// follows the current locale at every call, so a change of locale shows at once.
class LocaleManager {
public:
    static constexpr int kFirstTextId = 3334;
    static constexpr int kLastTextId = 3446;
    // The one text that is a format: filled with the number of photos that can be picked.
    static constexpr int kPhotoCountTextId = 3351;

    // The text in the current language, or a null string for an id without a text.
    static QString stringByLocale(int textId);
    // The text in the given language (any index but Japanese and Korean means English).
    static QString stringByLocale(int textId, int language);
    // "JP", "KR" or the current region's country code (null when the region has none).
    static QString getLocale();
    static QString stringByLocalePngName(const QString& baseName);
    static QString stringByLocalePngName(const QString& baseName, int language);

    // The language of the current locale.
    static int currentLanguage();
    // The choice itself: Japanese for country "JP" or language "ja", then Korean for "KR" or
    // "ko", otherwise English. The language may carry a region or encoding ("ja-JP", "ko_KR.UTF-8").
    static int languageFor(const QString& countryCode, const QString& firstLanguage);

private:
    static QString currentCountryCode();
    static QString currentFirstLanguage();
};
