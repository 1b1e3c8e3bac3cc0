/*
 * Measures and draws a text by building a TextBlock from the current text, font and line limit on
 * each call, so no layout has to be kept up to date.
 */
#include "platform/view/Label.h"

#include <QPainter>

#include "platform/view/TextBlock.h"

namespace platform {

Label::Label(const QRectF& frame) : TextContentView(frame) { setUserInteractionEnabled(false); }

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, which means no limit.
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    // A single line is laid out with width 0, unbounded, so it reports its natural width whatever
    // was offered.
    const double width = numberOfLines_ == 1 ? 0 : std::max(0.0, size.width());
    TextBlock block(text(), font(), width, numberOfLines_);
    // Rounded up so that a frame of this size is not a fraction too small: 41.2 becomes 42.
    return QSizeF(std::ceil(block.size().width()), std::ceil(block.size().height()));
}

std::vector<QGlyphRun> Label::glyphRuns() const {
    return TextBlock(text(), font(), numberOfLines_ == 1 ? 0 : bounds().width(), numberOfLines_).glyphRuns();
}

void Label::draw(QPainter* painter, const QRectF& bounds) {
    if (text().isEmpty()) return;
    const double width = numberOfLines_ == 1 ? 0 : bounds.width();
    TextBlock block(text(), font(), width, numberOfLines_, painter->device());
    painter->save();
    painter->setClipRect(bounds, Qt::IntersectClip);
    // Without a valid highlight colour a highlighted label keeps its normal one.
    painter->setPen(highlighted_ && highlightedColor_.isValid() ? highlightedColor_ : textColor());
    block.draw(painter, bounds, textAlignment(), true);
    painter->restore();
}

}  // namespace platform
