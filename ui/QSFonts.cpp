/*
 * Picks a font name by exact locale code, KR or JP, and falls back to the default face for others.
 */
#include "ui/QSFonts.h"

#include "foundation/LocaleManager.h"

namespace QSFonts {

QString fontNameForLocale(const QString& locale) {
    if (locale == QLatin1String("KR")) return kKoreanFontName;
    if (locale == QLatin1String("JP")) return kJapaneseFontName;
    return kDefaultFontName;
}

QString localeFontName() { return fontNameForLocale(LocaleManager::getLocale()); }

}  // namespace QSFonts
