/*
 * Builds outlines in a view's own coordinates from the size of its bounds, so the view's position
 * in its parent plays no part.
 */
#include "editor/QSShadowPath.h"

#include "platform/view/View.h"

QPainterPath QSShadowPath::renderRect(const platform::View* view) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(), view->bounds().size()));
    return path;
}

QPainterPath QSShadowPath::renderTrapezoid(const platform::View* view) {
    const QSizeF size = view->bounds().size();
    const double w = size.width();
    const double h = size.height();
    // For a 100 by 100 view the top edge runs from (33, 66) to (66, 66) and the bottom edge from
    // -15 to 115 at y 115, wider than the view.
    QPainterPath path(QPointF(0.33 * w, 0.66 * h));
    path.lineTo(0.66 * w, 0.66 * h);
    path.lineTo(1.15 * w, 1.15 * h);
    path.lineTo(-0.15 * w, 1.15 * h);
    return path;
}

QPainterPath QSShadowPath::renderEllipse(const platform::View* view) {
    const QSizeF size = view->bounds().size();
    QPainterPath path;
    // Lies wholly below the view, from 5 to 20 under its bottom edge.
    path.addEllipse(QRectF(0, size.height() + 5, size.width() - 10, 15));
    return path;
}

QPainterPath QSShadowPath::renderPaperCurl(const platform::View* view) {
    const QSizeF size = view->bounds().size();
    const double w = size.width();
    const double h = size.height();
    QPainterPath path(QPointF(0, 0));
    path.lineTo(w, 0);
    path.lineTo(w, h + 5);
    // Both control points sit above the corners, so the bottom edge arches up to h - 6.25 in the
    // middle.
    path.cubicTo(QPointF(w - 15, h - 10), QPointF(15, h - 10), QPointF(0, h + 5));
    return path;
}
