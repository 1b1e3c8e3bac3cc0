#pragma once

#include <QColor>

#include "platform/view/View.h"

// A filled triangle spanning the view, pointing up or down: the tip of a callout.
class QSTriangle : public platform::View {
    Q_OBJECT

public:
    QSTriangle(const QRectF& frame, bool pointingUp, const QColor& color);
    static QSTriangle* triangleWithFrame(const QRectF& frame, bool pointingUp, const QColor& color);

    bool direction() const { return _bDirection; }
    QColor color() const { return _pColor; }

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    bool _bDirection;
    QColor _pColor;
};
