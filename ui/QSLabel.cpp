/*
 * A text label that applies the application's fonts, sizes itself to its text with some slack and
 * can wrap within an inset. Size requests go through measuredSize(), which prefers a measure set
 * for testing, then the line-by-line method on old systems, then a whole-text measurement.
 * wrapToWidth() measures directly and relies on draw() to apply the inset it stores.
 */
#include "ui/QSLabel.h"

#include <QStringList>
#include <QVersionNumber>
#include <algorithm>
#include <cmath>

#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/view/TextBlock.h"
#include "ui/QSFonts.h"

using platform::Font;

namespace {

// One measure shared by all labels; while it is empty the real measurements are used.
QSLabel::Measure& measureOverride() {
    static QSLabel::Measure measure;
    return measure;
}

// Older systems measured line by line: the widest line and the one-line height times the lines.
QSizeF lineByLineSize(const QString& text, const Font& font) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines) width = std::max(width, std::floor(platform::TextBlock(line, font, 0, 1).size().width()));
    const double lineHeight = platform::TextBlock(text, font, 0, 1).size().height();
    return QSizeF(width, lineHeight * lines.size());
}

// Compares numerically, so 10.0 is not taken as older than 6.0, as a string comparison would have
// it.
bool measuresLineByLine() {
    return QVersionNumber::fromString(QSDeviceInfo::getSystemVersion()) < QVersionNumber(6, 0);
}

}  // namespace

QSLabel::QSLabel(const QRectF& frame) : platform::Label(frame) {
    setDefaultFont();
    setBackgroundColor(Qt::transparent);
}

// Replaces the face and keeps the point size.
void QSLabel::setDefaultFont() { setFont(Font(QSFonts::kDefaultFontName, font().pointSize())); }

void QSLabel::setLocaleFont() { setFont(Font(QSFonts::localeFontName(), font().pointSize())); }

void QSLabel::awakeFromLayout() { setDefaultFont(); }

QSLabel* QSLabel::qsLabelWithNSString(const QString& text) {
    const QString locale = LocaleManager::getLocale();
    const bool asianText = locale == QLatin1String("KR") || locale == QLatin1String("JP");
    // The same font must be used for measuring and for the label, since the constructor has set
    // the default face.
    const Font font = asianText ? Font::systemFont(QSDeviceInfo::isPad() ? 17 : 16) : Font(QSFonts::kDefaultFontName, 17);
    auto* label = new QSLabel(QRectF(QPointF(0, 0), sizeOfString(text, font)));
    label->setFont(font);
    label->setNumberOfLines(getLinefeedInNSString(text));
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    return label;
}

QSizeF QSLabel::measuredSize(const QString& text, const Font& font) {
    if (measureOverride()) return measureOverride()(text, font);
    if (measuresLineByLine()) return lineByLineSize(text, font);
    return platform::TextBlock(text, font, 0, 0).size();
}

// Adds a fifth to each side and rounds down: 101 by 21 becomes 121 by 25.
QSizeF QSLabel::sizeOfString(const QString& text, const Font& font) {
    const QSizeF size = measuredSize(text, font);
    return QSizeF(std::floor(size.width() * 1.2), std::floor(size.height() * 1.2));
}

// Counts lines, not line feeds: "a\nb" gives 2 and an empty text gives 1.
int QSLabel::getLinefeedInNSString(const QString& text) {
    const int count = int(text.split(QLatin1Char('\n')).size());
    MX_TRACE("linefeed count[%d]", count);
    return count;
}

void QSLabel::setTextInset(double inset) {
    textInset_ = std::max(0.0, inset);
    setNeedsDisplay();
}

void QSLabel::wrapToWidth(double maxWidth, double inset) {
    const QRectF frame = this->frame();
    if (frame.width() <= maxWidth) return;
    // Kept at 1 or more because 0 is what the unwrapped measurements pass.
    const double textWidth = std::max(1.0, maxWidth - 2 * inset);
    const QSizeF wrapped = platform::TextBlock(text(), font(), textWidth, 0).size();
    // Never lower than before. For a maximum width of 200 and inset 10, text wraps at 180; a
    // wrapped height of 41 gives 49 + 20 = 69.
    const double height = std::max(frame.height(), std::floor(wrapped.height() * 1.2) + 2 * inset);
    const QPointF centre = center();
    setBounds(QRectF(0, 0, maxWidth, height));
    setCenter(centre);
    setTextInset(inset);
    // Lifts the line limit qsLabelWithNSString() set from the line feeds, which would cut off the
    // wrapped lines.
    setNumberOfLines(0);
}

void QSLabel::draw(QPainter* painter, const QRectF& bounds) {
    platform::Label::draw(painter, bounds.adjusted(textInset_, textInset_, -textInset_, -textInset_));
}

void QSLabel::setMeasureForTesting(Measure measure) { measureOverride() = std::move(measure); }
