#pragma once

#include <QColor>
#include <QGlyphRun>
#include <vector>
#include <QString>

#include "platform/view/TextContentView.h"

namespace platform {

// A text in one font and colour, aligned left, centre or right and centred vertically, on
// `numberOfLines` lines (1 by default; 0 for as many as the text needs), wrapped at words and
// elided at the end when it does not fit. Does not take touches by default.
//
//   auto* title = new Label(QRectF(0, 0, 320, 40));
//   title->setFont(Font("DINEngschriftStd", 16));
//   title->setText("NOTICE!");
//   title->setTextAlignment(Qt::AlignHCenter);
class Label : public TextContentView {
    Q_OBJECT

public:
    explicit Label(const QRectF& frame = QRectF());

    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    QColor highlightedTextColor() const { return highlightedColor_; }
    void setHighlightedTextColor(const QColor& color) { highlightedColor_ = color; }

    // The size the text needs within the given width (0 or less: unbounded).
    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The glyph runs the current text lays out to (tests look for missing glyphs).
    std::vector<QGlyphRun> glyphRuns() const;

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    QColor highlightedColor_;
    int numberOfLines_ = 1;
    bool highlighted_ = false;
};

}  // namespace platform
