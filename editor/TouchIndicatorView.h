#pragma once

#include "editor/QSMaskViewTouchDelegate.h"
#include "platform/view/View.h"

class ZoomLoupe;

// Laid over the mask canvas: shows the loupe while a stroke is under way, at the top-left, or at
// the bottom edge while the finger is near the top-left corner.
class TouchIndicatorView : public platform::View, public QSMaskViewTouchDelegate {
    Q_OBJECT

public:
    static constexpr double kLoupeSide = 100;
    static constexpr double kLoupeMargin = 30;
    static constexpr double kFrameBar = 2;

    explicit TouchIndicatorView(const QRectF& frame = QRectF());

    void awakeFromLayout() override;
    void initViews();

    ZoomLoupe* loupe() const { return _loupe; }
    QRectF loupeRect() const { return _loupeRect; }
    QPointF ptDraw() const { return _ptDraw; }
    bool isDrawMode() const { return _bDrawMode; }

    void maskTouchBegan(const platform::Touches& touches, QSMaskView* maskView) override;
    void maskDrawPointMoved(const platform::Touches& touches, QSMaskView* maskView) override;
    void maskTouchEnded() override;

private:
    void placeLoupe(const platform::Touches& touches);
    void trackTouch(const platform::Touches& touches, QSMaskView* maskView);

    ZoomLoupe* _loupe = nullptr;
    QRectF _loupeRect;
    QPointF _ptDraw;
    bool _bDrawMode = false;
    float _fBrushSize = 9.0f;
};
