/*
 * Breaks a text into lines once, in the constructor, and later draws those stored lines. Each
 * paragraph has its own QTextLayout, and a line is a shared reference to that layout plus its
 * index in it. A line that was cut carries a replacement string instead, which draw prints in
 * place of the laid-out text. Size and drawing both advance by the same line height, so they
 * agree.
 */
#include "platform/view/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace platform {

namespace {
// A line needs a width even when nothing wraps; this one is meant to exceed any real line.
constexpr double kUnbounded = 1e7;
}

TextBlock::TextBlock(const QString& text, const Font& font, double width, int maxLines, const QPaintDevice* device)
    : font_(font.qfontFor(device ? device : Font::measuringDevice())) {
    const QPaintDevice* measuring = device ? device : Font::measuringDevice();
    const QFontMetricsF metrics(font_, const_cast<QPaintDevice*>(measuring));
    lineHeight_ = metrics.height();
    // An empty text or a blank line still yields a paragraph, which takes up one line of height.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    double widest = 0;
    bool cut = false;
    for (const QString& paragraph : paragraphs) {
        if (cut) break;
        auto layout = std::make_shared<QTextLayout>(paragraph, font_, const_cast<QPaintDevice*>(measuring));
        QTextOption option;
        option.setWrapMode(width > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Setting the width decides how much text the line takes, and the next createLine
            // continues after it.
            line.setLineWidth(width > 0 ? width : kUnbounded);
            lines_.push_back({layout, line.lineNumber(), QString()});
            widest = std::max(widest, line.naturalTextWidth());
            if (maxLines > 0 && int(lines_.size()) == maxLines) {
                cut = true;
                break;
            }
        }
        layout->endLayout();
        layouts_.push_back(layout);
    }
    if (cut) {
        // Mark the last line elided when text remains after it.
        Line& last = lines_.back();
        const QTextLine line = last.layout->lineAt(last.index);
        const int end = line.textStart() + line.textLength();
        const bool moreInParagraph = end < last.layout->text().length();
        // layouts_ holds only the paragraphs reached before the cut, so a smaller count means that
        // some were left out.
        const bool moreParagraphs = layouts_.size() < size_t(paragraphs.size());
        if (moreInParagraph || moreParagraphs) {
            // Elides from the start of the line to the end of the paragraph, so there is too much
            // text to fit and the mark appears. When only later paragraphs are missing, the added
            // " …" shows that even after a short line.
            const QString rest = last.layout->text().mid(line.textStart());
            last.elided = metrics.elidedText(rest + (moreParagraphs ? QStringLiteral(" …") : QString()), Qt::ElideRight,
                                             width > 0 ? width : line.naturalTextWidth());
            widest = std::max(widest, metrics.horizontalAdvance(last.elided));
        }
    }
    // A single word longer than the width is not broken and may stick out.
    if (width > 0) widest = std::min(widest, width);
    size_ = QSizeF(widest, lineHeight_ * double(lines_.size()));
}

void TextBlock::draw(QPainter* painter, const QRectF& rect, Qt::Alignment alignment, bool centreVertically) const {
    double y = rect.top();
    // A block 40 high in a rectangle 100 high starts 30 down; a taller block starts above the top.
    if (centreVertically) y += (rect.height() - size_.height()) / 2;
    painter->save();
    painter->setFont(font_);
    for (const Line& entry : lines_) {
        const QTextLine line = entry.layout->lineAt(entry.index);
        const double lineWidth = entry.elided.isEmpty() ? line.naturalTextWidth()
                                                        : QFontMetricsF(font_).horizontalAdvance(entry.elided);
        double x = rect.left();
        if (alignment & Qt::AlignHCenter) x += (rect.width() - lineWidth) / 2;
        else if (alignment & Qt::AlignRight) x += rect.width() - lineWidth;
        if (entry.elided.isEmpty()) {
            // The position inside the layout is subtracted because x and y already place the line.
            line.draw(painter, QPointF(x - line.x(), y - line.y()));
        } else {
            // drawText expects the baseline, not the top of the line, hence the ascent.
            painter->drawText(QPointF(x, y + line.ascent()), entry.elided);
        }
        y += lineHeight_;
    }
    painter->restore();
}

// Reads the layouts, so the elided replacement string is not included.
std::vector<QGlyphRun> TextBlock::glyphRuns() const {
    std::vector<QGlyphRun> runs;
    for (const auto& layout : layouts_) {
        for (const QGlyphRun& run : layout->glyphRuns()) runs.push_back(run);
    }
    return runs;
}

}  // namespace platform
