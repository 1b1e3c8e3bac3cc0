#pragma once

#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "platform/view/Font.h"

class QPainter;
class QPaintDevice;

namespace platform {

// A text laid out in lines: paragraphs split at "\n", wrapped at word boundaries to a width
// (0: no wrapping), cut to a number of lines (0: all) with the last one elided.
class TextBlock {
public:
    TextBlock(const QString& text, const Font& font, double width, int maxLines,
              const QPaintDevice* device = nullptr);

    QSizeF size() const { return size_; }
    int lineCount() const { return int(lines_.size()); }
    // Draws the lines in the rectangle: horizontal alignment per line, vertically centred when
    // asked, else from the top.
    void draw(QPainter* painter, const QRectF& rect, Qt::Alignment alignment, bool centreVertically) const;
    // The glyph runs (tests look for missing glyphs).
    std::vector<QGlyphRun> glyphRuns() const;

private:
    struct Line {
        std::shared_ptr<QTextLayout> layout;
        int index;
        QString elided;  // the last line when the text was cut
    };

    QFont font_;
    std::vector<std::shared_ptr<QTextLayout>> layouts_;
    std::vector<Line> lines_;
    QSizeF size_;
    double lineHeight_ = 0;
};

}  // namespace platform
