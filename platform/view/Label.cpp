#include "platform/view/Label.h"

#include <QPainter>

#include "platform/view/TextBlock.h"

namespace platform {

Label::Label(const QRectF& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const QColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    const double width = numberOfLines_ == 1 ? 0 : std::max(0.0, size.width());
    TextBlock block(text_, font_, width, numberOfLines_);
    return QSizeF(std::ceil(block.size().width()), std::ceil(block.size().height()));
}

std::vector<QGlyphRun> Label::glyphRuns() const {
    return TextBlock(text_, font_, numberOfLines_ == 1 ? 0 : bounds().width(), numberOfLines_).glyphRuns();
}

void Label::draw(QPainter* painter, const QRectF& bounds) {
    if (text_.isEmpty()) return;
    const double width = numberOfLines_ == 1 ? 0 : bounds.width();
    TextBlock block(text_, font_, width, numberOfLines_, painter->device());
    painter->save();
    painter->setClipRect(bounds, Qt::IntersectClip);
    painter->setPen(highlighted_ && highlightedColor_.isValid() ? highlightedColor_ : textColor_);
    block.draw(painter, bounds, alignment_, true);
    painter->restore();
}

}  // namespace platform
