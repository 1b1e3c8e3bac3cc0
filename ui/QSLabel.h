#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

#include "platform/view/Font.h"
#include "platform/view/Label.h"

// The label every screen uses: the application's font, or the Korean or Japanese face where
// the language needs it, and sizing for multi-line texts.
class QSLabel : public platform::Label {
    Q_OBJECT

public:
    using Measure = std::function<QSizeF(const QString& text, const platform::Font& font)>;

    explicit QSLabel(const QRectF& frame = QRectF());

    void setDefaultFont();
    void setLocaleFont();
    void awakeFromLayout() override;

    // A white, centred label sized to its text, with one line per "\n"-separated part.
    static QSLabel* qsLabelWithNSString(const QString& text);
    // The text's size in the font, enlarged by a fifth for breathing room, each side cut to an
    // integer.
    static QSizeF sizeOfString(const QString& text, const platform::Font& font);
    // The number of "\n"-separated parts of the text.
    static int getLinefeedInNSString(const QString& text);

    // Room left free round the text inside the label (0 by default): the text is laid out and
    // wrapped within the bounds less this margin on every side.
    double textInset() const { return textInset_; }
    void setTextInset(double inset);
    // A label wider than the width given keeps that width: its text, set inside the inset,
    // wraps at words and the label grows in height to hold every line (the fifth of room its
    // sizing adds included); the height never shrinks. A label that fits is left as it is.
    void wrapToWidth(double maxWidth, double inset);

    // Tests replace the raw text measurement (installed fonts differ between machines); an
    // empty function restores the real one.
    static void setMeasureForTesting(Measure measure);

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    double textInset_ = 0;

    static QSizeF measuredSize(const QString& text, const platform::Font& font);
};
