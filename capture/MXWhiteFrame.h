#pragma once

#include "platform/view/View.h"

// The thin white border of the import crop frame; touches pass through it.
class MXWhiteFrame : public platform::View {
    Q_OBJECT

public:
    static constexpr double kLineWidth = 1.5;

    explicit MXWhiteFrame(const QRectF& frame = QRectF());

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;
};
