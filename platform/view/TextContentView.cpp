/*
 * Holds a text and its style, with setters that request a redraw.
 */
#include "platform/view/TextContentView.h"

namespace platform {

void TextContentView::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setNeedsDisplay();
}

void TextContentView::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
    fontChanged();
}

void TextContentView::setTextColor(const QColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextContentView::setTextAlignment(Qt::Alignment alignment) {
    // Vertical bits are masked out, so AlignRight | AlignVCenter is stored as AlignRight.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    setNeedsDisplay();
}

}  // namespace platform
