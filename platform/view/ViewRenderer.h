#pragma once

#include <QImage>
#include <QPainter>

class QGraphicsItem;

namespace platform {

class View;

// Paints a view and everything inside it, as it is shown now, in the view's own bounds
// coordinates (its position, transform and alpha in the superview left out). Used for snapshots
// and the pictures transitions blend.
class ViewRenderer {
public:
    static void render(View* view, QPainter* painter);
    static QImage image(View* view, double scale);

private:
    static void paintItem(QGraphicsItem* item, QPainter* painter, double opacity, bool isRoot);
};

}  // namespace platform
