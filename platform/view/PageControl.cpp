/*
 * Shows a row of dots, one per page, and steps a page back or forward when a tracked touch ends in
 * the left or right half. The current page is kept within the page count by setCurrentPage(),
 * which sends no event; ValueChanged comes only from a touch that really changed the page.
 */
#include "platform/view/PageControl.h"

#include <QPainter>
#include <algorithm>

namespace platform {

namespace {
constexpr double kDot = 7;
constexpr double kSpacing = 9;
}  // namespace

PageControl::PageControl(const QRectF& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Clamps the current page again: going from 5 pages to 3 while on page 4 moves it to 2.
    setCurrentPage(current_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setPageIndicatorColor(const QColor& color) {
    dotColor_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorColor(const QColor& color) {
    currentColor_ = color;
    setNeedsDisplay();
}

QSizeF PageControl::sizeThatFits(const QSizeF&) const {
    // Three pages need 3 * 7 + 2 * 9 = 39 points in width and 14 in height.
    return QSizeF(pages_ * kDot + std::max(0, pages_ - 1) * kSpacing, 2 * kDot);
}

void PageControl::touchesEnded(const Touches& touches) {
    // Read first, because the base handler ends the tracking.
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches);
    if (!wasTracking || touches.empty() || !pointInside(touches.front()->locationInView(this))) return;
    const int before = current_;
    const bool forward = touches.front()->locationInView(this).x() >= bounds().center().x();
    setCurrentPage(current_ + (forward ? 1 : -1));
    // At the first or last page the clamp leaves current_ unchanged and nothing is sent.
    if (current_ != before) sendActions(ValueChanged);
}

void PageControl::draw(QPainter* painter, const QRectF& bounds) {
    if (pages_ <= 0) return;
    const double width = sizeThatFits(QSizeF()).width();
    // Centres the row: three dots in bounds from 0 to 100 start at 50 - 19.5 = 30.5.
    double x = bounds.center().x() - width / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (int page = 0; page < pages_; ++page) {
        painter->setBrush(page == current_ ? currentColor_ : dotColor_);
        painter->drawEllipse(QRectF(x, bounds.center().y() - kDot / 2, kDot, kDot));
        x += kDot + kSpacing;
    }
    painter->restore();
}

}  // namespace platform
