/*
 * Gives the text view the application's font and a clear background; each font setter changes the
 * face and keeps the current point size.
 */
#include "ui/QSTextView.h"

#include "ui/QSFonts.h"

using platform::Font;

QSTextView::QSTextView(const QRectF& frame) : platform::TextView(frame) {
    setDefaultFont();
    setBackgroundColor(Qt::transparent);
}

void QSTextView::setDefaultFont() { setFont(Font(QSFonts::kDefaultFontName, font().pointSize())); }

void QSTextView::setLocaleFont() { setFont(Font(QSFonts::localeFontName(), font().pointSize())); }

void QSTextView::awakeFromLayout() { setDefaultFont(); }
