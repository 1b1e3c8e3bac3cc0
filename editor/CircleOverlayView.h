#pragma once

#include "platform/view/View.h"

// The brush circle drawn at the loupe's centre. Its radius is fixed at creation (brush size times
// the loupe's magnification); it does not follow the canvas's brush or zoom.
class CircleOverlayView : public platform::View {
    Q_OBJECT

public:
    static constexpr double kRingWidth = 1.0;

    CircleOverlayView(const QRectF& frame, float brushSize, float zoomScale);

    double radius() const { return double(_fZoomScale) * _fBrushSize; }

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    float _fBrushSize;
    float _fZoomScale;
};
