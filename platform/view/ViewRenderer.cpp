/*
 * Paints a view's subtree by walking the Qt item tree with a plain painter, without going through
 * a scene. image() makes a transparent picture of the right size and hands it to render(), which
 * puts the top left of the shown bounds at the painter's origin and starts the recursion in
 * paintItem(). The root is drawn even when it is hidden; its descendants follow their own
 * visibility, opacity and transform.
 */
#include "platform/view/ViewRenderer.h"

#include <QGraphicsItem>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

#include "platform/view/View.h"

namespace platform {

void ViewRenderer::render(View* view, QPainter* painter) {
    if (!view) return;
    view->syncPresentation();
    painter->save();
    const QRectF bounds = view->presentationBounds();
    painter->translate(-bounds.topLeft());
    paintItem(view, painter, 1.0, true);
    painter->restore();
}

QImage ViewRenderer::image(View* view, double scale) {
    if (!view) return QImage();
    const QSizeF size = view->presentationBounds().size() * scale;
    // Rounding up keeps a partly covered last pixel: 10.2 x 5 points at scale 2 give 21 x 10
    // pixels. The minimum of 1 matters for empty bounds, since a painter cannot open an image
    // without pixels.
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    render(view, &painter);
    return image;
}

void ViewRenderer::paintItem(QGraphicsItem* item, QPainter* painter, double opacity, bool isRoot) {
    // Asked relative to the parent, so a hidden ancestor above the root does not blank the whole
    // picture.
    if (!isRoot && !item->isVisibleTo(item->parentItem())) return;
    const double shown = isRoot ? opacity : opacity * item->opacity();
    if (shown <= 0) return;
    painter->save();
    // setOpacity() replaces the painter's value, so the product is carried down by hand: 0.5
    // inside 0.5 is painted at 0.25.
    painter->setOpacity(shown);
    if (item->flags() & QGraphicsItem::ItemClipsToShape) painter->setClipPath(item->shape(), Qt::IntersectClip);
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    item->paint(painter, &option, nullptr);
    painter->restore();

    QList<QGraphicsItem*> children = item->childItems();
    // Stable, so children of equal z stay in the order childItems() gave them.
    std::stable_sort(children.begin(), children.end(),
                     [](QGraphicsItem* a, QGraphicsItem* b) { return a->zValue() < b->zValue(); });
    painter->save();
    if (item->flags() & QGraphicsItem::ItemClipsChildrenToShape) {
        painter->setClipPath(item->shape(), Qt::IntersectClip);
    }
    for (QGraphicsItem* child : children) {
        painter->save();
        // The child's transform acts first and its position second: with a scale of 2 and a
        // position of (10, 0), the child's point (3, 0) lands on (16, 0). The final true combines
        // this with the parent's matrix instead of replacing it.
        painter->setWorldTransform(child->transform() * QTransform::fromTranslate(child->pos().x(), child->pos().y()),
                                   true);
        paintItem(child, painter, shown, false);
        painter->restore();
    }
    painter->restore();
}

}  // namespace platform
