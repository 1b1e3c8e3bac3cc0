#pragma once

#include <QString>

// The application's font names: one display face for Latin text, and the faces Korean and
// Japanese text need.
namespace QSFonts {

inline const QString kDefaultFontName = QStringLiteral("DINEngschriftStd");
inline const QString kKoreanFontName = QStringLiteral("AppleSDGothicNeo-Bold");
inline const QString kJapaneseFontName = QStringLiteral("HiraKakuProN-W3");

// The face for a locale code as LocaleManager::getLocale() gives it.
QString fontNameForLocale(const QString& locale);
// The face for the current locale.
QString localeFontName();

}  // namespace QSFonts
