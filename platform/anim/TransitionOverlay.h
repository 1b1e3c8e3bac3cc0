#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <functional>

#include "platform/anim/Transition.h"

namespace platform {

// Draws a running transition in place of its view: the before and after pictures blended by
// the transition's type at the progress it asks for.
class TransitionOverlay : public QGraphicsObject {
    Q_OBJECT

public:
    TransitionOverlay(TransitionType type, TransitionDirection direction, std::function<double()> progress);

    void setPictures(const QImage& before, const QImage& after);
    void setArea(const QRectF& bounds);

    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The blend itself, usable without an item (tests, snapshots).
    static void drawBlend(QPainter* painter, const QRectF& area, TransitionType type, TransitionDirection direction,
                          const QImage& before, const QImage& after, double progress);

private:
    static QPointF slideOffset(TransitionDirection direction, const QSizeF& size, double amount);
    static void drawCube(QPainter* painter, const QRectF& area, TransitionDirection direction, const QImage& before,
                         const QImage& after, double progress);
    static void drawCurl(QPainter* painter, const QRectF& area, bool curlUp, const QImage& before, const QImage& after,
                         double progress);

    TransitionType type_;
    TransitionDirection direction_;
    std::function<double()> progress_;
    QImage before_, after_;
    QRectF area_;
};

}  // namespace platform
