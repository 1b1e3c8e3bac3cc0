/*
 * Paints a transition as a blend of two still pictures, asking a callback for the progress at each
 * repaint, so the item keeps no time of its own. paint clips to the area and hands its state to
 * the static drawBlend, which clamps the progress and picks the drawing by type. Slides are built
 * on slideOffset, while the cube and the curls have their own painters. The order of drawing
 * decides which picture lies on top.
 */
#include "platform/anim/TransitionOverlay.h"

#include <QLinearGradient>
#include <QMatrix4x4>
#include <QPainter>
#include <cmath>

namespace platform {

TransitionOverlay::TransitionOverlay(TransitionType type, TransitionDirection direction,
                                     std::function<double()> progress)
    : type_(type), direction_(direction), progress_(std::move(progress)) {}

void TransitionOverlay::setPictures(const QImage& before, const QImage& after) {
    before_ = before;
    after_ = after;
    update();
}

void TransitionOverlay::setArea(const QRectF& bounds) {
    // Qt needs this call before boundingRect changes, and boundingRect returns area_.
    if (bounds != area_) prepareGeometryChange();
    area_ = bounds;
}

void TransitionOverlay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    // Sliding pictures and the curl's shadow reach beyond the area, and drawBlend does not clip
    // them to it.
    painter->setClipRect(area_, Qt::IntersectClip);
    drawBlend(painter, area_, type_, direction_, before_, after_, progress_ ? progress_() : 1.0);
    painter->restore();
}

// An amount of 1 puts the picture just outside the area and 0 puts it in place; negating the
// result sends a picture out on the opposite side. FromRight with a width of 320 and an amount of
// 0.75 gives (240, 0).
QPointF TransitionOverlay::slideOffset(TransitionDirection direction, const QSizeF& size, double amount) {
    // Where a picture entering from the direction stands when `amount` of the way is left.
    switch (direction) {
        case TransitionDirection::FromRight: return QPointF(size.width() * amount, 0);
        case TransitionDirection::FromLeft: return QPointF(-size.width() * amount, 0);
        case TransitionDirection::FromTop: return QPointF(0, -size.height() * amount);
        case TransitionDirection::FromBottom: return QPointF(0, size.height() * amount);
    }
    return QPointF();
}

void TransitionOverlay::drawBlend(QPainter* painter, const QRectF& area, TransitionType type,
                                  TransitionDirection direction, const QImage& before, const QImage& after,
                                  double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    auto drawAt = [&](const QImage& picture, const QPointF& offset, double opacity) {
        if (picture.isNull() || opacity <= 0) return;
        painter->save();
        // Multiplied, so that the painter's own opacity still counts: 0.5 there and 0.4 here give
        // 0.2.
        painter->setOpacity(painter->opacity() * opacity);
        painter->drawImage(area.translated(offset), picture);
        painter->restore();
    };
    switch (type) {
        case TransitionType::Fade:
            drawAt(before, {}, 1 - p);
            drawAt(after, {}, p);
            break;
        case TransitionType::Push:
            // Both pictures move the same way and stay edge to edge: FromRight, width 320 and p
            // 0.25 put before at -80 and after at 240.
            drawAt(before, -slideOffset(direction, area.size(), p), 1);
            drawAt(after, slideOffset(direction, area.size(), 1 - p), 1);
            break;
        case TransitionType::MoveIn:
            drawAt(before, {}, 1);
            drawAt(after, slideOffset(direction, area.size(), 1 - p), 1);
            break;
        case TransitionType::Reveal:
            // Drawn first, so that before covers it and uncovers it while sliding away.
            drawAt(after, {}, 1);
            drawAt(before, -slideOffset(direction, area.size(), p), 1);
            break;
        case TransitionType::Cube:
            drawCube(painter, area, direction, before, after, p);
            break;
        case TransitionType::PageCurl:
            drawCurl(painter, area, true, before, after, p);
            break;
        case TransitionType::PageUnCurl:
            drawCurl(painter, area, false, before, after, p);
            break;
    }
}

void TransitionOverlay::drawCube(QPainter* painter, const QRectF& area, TransitionDirection direction,
                                 const QImage& before, const QImage& after, double p) {
    // The two pictures are faces of a box turning a quarter turn about its vertical (or
    // horizontal) axis; the leaving face turns away about its far edge.
    const bool horizontal = direction == TransitionDirection::FromLeft || direction == TransitionDirection::FromRight;
    const double sign = (direction == TransitionDirection::FromRight || direction == TransitionDirection::FromBottom) ? 1 : -1;
    const Qt::Axis axis = horizontal ? Qt::YAxis : Qt::XAxis;
    const double extent = horizontal ? area.width() : area.height();
    auto face = [&](const QImage& picture, double turnDegrees, double shift, bool pivotAtLeading) {
        if (picture.isNull()) return;
        QPointF pivot = area.center();
        const double edge = (pivotAtLeading ? -sign : sign) * extent / 2;
        if (horizontal) pivot.rx() += edge; else pivot.ry() += edge;
        QMatrix4x4 rotation;
        if (axis == Qt::YAxis) rotation.rotate(float(turnDegrees), 0, 1, 0); else rotation.rotate(float(turnDegrees), 1, 0, 0);
        const QPointF moved = pivot + (horizontal ? QPointF(shift, 0) : QPointF(0, shift));
        // Applied from left to right: the pivot goes to the origin, the face turns with
        // perspective for a distance of 1024, then the pivot goes to its shifted place.
        const QTransform turn = QTransform::fromTranslate(-pivot.x(), -pivot.y()) * rotation.toTransform(1024) *
                                QTransform::fromTranslate(moved.x(), moved.y());
        painter->save();
        painter->setTransform(turn, true);
        painter->drawImage(area, picture);
        painter->restore();
    };
    // At p 0 before lies flat and after is turned edge-on; at p 1 it is the reverse. FromRight,
    // width 320 and p 0.5 turn before by 45 degrees and shift it by -160.
    face(before, sign * 90 * p * (horizontal ? 1 : -1), -sign * extent * p, true);
    face(after, -sign * 90 * (1 - p) * (horizontal ? 1 : -1), sign * extent * (1 - p), false);
}

void TransitionOverlay::drawCurl(QPainter* painter, const QRectF& area, bool curlUp, const QImage& before,
                                 const QImage& after, double p) {
    // A curl lifts the old page from the bottom edge up; an un-curl lays the new page down from
    // the top. The fold line carries a soft shadow.
    const QImage& under = curlUp ? after : before;
    const QImage& page = curlUp ? before : after;
    if (!under.isNull()) painter->drawImage(area, under);
    // With a height of 480 from top 0, p 0.25 puts the fold at 360 for a curl and at 120 for an
    // un-curl.
    const double foldY = curlUp ? area.bottom() - area.height() * p : area.top() + area.height() * p;
    if (!page.isNull()) {
        painter->save();
        // The page is cut at the fold, not moved or bent; intersecting keeps the clip the caller
        // has set.
        painter->setClipRect(QRectF(area.left(), area.top(), area.width(), foldY - area.top()), Qt::IntersectClip);
        painter->drawImage(area, page);
        painter->restore();
    }
    // At p 0 and 1 a single picture fills the area, so no fold is drawn.
    if (p > 0 && p < 1) {
        QLinearGradient shadow(QPointF(0, foldY), QPointF(0, foldY + 12));
        shadow.setColorAt(0, QColor(0, 0, 0, 110));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter->fillRect(QRectF(area.left(), foldY, area.width(), 12), shadow);
    }
}

}  // namespace platform
