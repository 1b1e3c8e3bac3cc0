#pragma once

#include <QColor>

#include "platform/view/View.h"

// The pointer of a guide box: a filled triangle spanning its frame, pointing up or down.
class MXStartupGuidePointer : public platform::View {
    Q_OBJECT

public:
    MXStartupGuidePointer(const QRectF& frame, bool pointsUp, const QColor& color);

    bool pointsUp() const { return pointsUp_; }
    QColor color() const { return color_; }

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    bool pointsUp_;
    QColor color_;
};
