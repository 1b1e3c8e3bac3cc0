#pragma once

#include "platform/view/Control.h"

namespace platform {

// A row of dots, one per page, the current one brighter. A tap on the left or right half steps
// one page back or forward and sends ValueChanged.
class PageControl : public Control {
    Q_OBJECT

public:
    explicit PageControl(const QRectF& frame = QRectF());

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    QColor pageIndicatorColor() const { return dotColor_; }
    void setPageIndicatorColor(const QColor& color);
    QColor currentPageIndicatorColor() const { return currentColor_; }
    void setCurrentPageIndicatorColor(const QColor& color);

    void touchesEnded(const Touches& touches) override;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    int pages_ = 0;
    int current_ = 0;
    QColor dotColor_ = QColor(255, 255, 255, 90);
    QColor currentColor_ = Qt::white;
};

}  // namespace platform
