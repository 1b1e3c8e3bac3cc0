/*
 * Edits, measures and draws wrapped text inside a fixed margin, and tracks the one text view that
 * has the typing focus. A tap on an editable view claims that focus, and typed input then changes
 * the end of the text and reports through didChange_. Measuring and drawing both lay the text out
 * anew with TextBlock.
 */
#include "platform/view/TextView.h"

#include <QPainter>
#include <QPointer>

#include "platform/view/TextBlock.h"

namespace platform {

namespace {
constexpr double kInset = 8;
// One slot for the whole program. The QPointer turns null when its view is destroyed.
QPointer<TextView>& firstResponderSlot() {
    static QPointer<TextView> responder;
    return responder;
}
}  // namespace

TextView::TextView(const QRectF& frame) : TextContentView(frame) { setBackgroundColor(Qt::white); }

TextView::~TextView() = default;

bool TextView::becomeFirstResponder() {
    if (!editable_) return false;
    if (isFirstResponder()) return true;
    TextView* previous = firstResponder();
    // The old view resigns before the slot is taken, so its callback with false comes before the
    // new view's with true.
    if (previous) previous->resignFirstResponder();
    firstResponderSlot() = this;
    if (editingChanged_) editingChanged_(this, true);
    return true;
}

void TextView::resignFirstResponder() {
    if (firstResponderSlot() != this) return;
    firstResponderSlot() = nullptr;
    if (editingChanged_) editingChanged_(this, false);
}

bool TextView::isFirstResponder() const { return firstResponderSlot() == this; }

TextView* TextView::firstResponder() { return firstResponderSlot().data(); }

void TextView::insertText(const QString& text) {
    if (!editable_ || text.isEmpty()) return;
    setText(this->text() + text);
    // Reported here and not in setText, so changes made from code stay silent.
    if (didChange_) didChange_(this);
}

void TextView::deleteBackward() {
    if (!editable_ || text().isEmpty()) return;
    setText(text().left(text().length() - 1));
    if (didChange_) didChange_(this);
}

QSizeF TextView::sizeThatFits(const QSizeF& size) const {
    const double width = std::max(0.0, size.width() - 2 * kInset);
    const QSizeF laidOut = TextBlock(text(), font(), width, 0).size();
    // Adds the margin on both sides and rounds up: 50.4 + 16 gives 67.
    return QSizeF(size.width(), std::ceil(laidOut.height() + 2 * kInset));
}

void TextView::touchesEnded(const Touches& touches) {
    if (editable_) becomeFirstResponder();
    View::touchesEnded(touches);
}

void TextView::draw(QPainter* painter, const QRectF& bounds) {
    if (text().isEmpty()) return;
    const QRectF area = bounds.adjusted(kInset, kInset, -kInset, -kInset);
    // At least 1, because TextBlock takes 0 as no wrapping.
    TextBlock block(text(), font(), std::max(1.0, area.width()), 0, painter->device());
    painter->save();
    painter->setClipRect(bounds, Qt::IntersectClip);
    painter->setPen(textColor());
    block.draw(painter, area, textAlignment(), false);
    painter->restore();
}

}  // namespace platform
