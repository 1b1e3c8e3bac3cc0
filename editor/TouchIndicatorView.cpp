/*
 * Drives a magnifier from the touch callbacks of a mask canvas. The start of a stroke shows the
 * loupe and connects it to the canvas, each move updates its position and draw point, and the end
 * disconnects and hides it. The finger's place in this view decides where the loupe sits, while
 * its place in the canvas decides what the loupe shows.
 */
#include "editor/TouchIndicatorView.h"

#include "editor/QSMaskView.h"
#include "editor/ZoomLoupe.h"

TouchIndicatorView::TouchIndicatorView(const QRectF& frame) : View(frame) {
    setUserInteractionEnabled(false);
    initViews();
}

void TouchIndicatorView::awakeFromLayout() {
    // The loupe is made by the constructor already; the interface file only places the host.
}

void TouchIndicatorView::initViews() {
    // A second call must not add another loupe, so an existing one ends the method.
    if (_loupe) return;
    _bDrawMode = false;
    _fBrushSize = 9.0f;
    _loupe = new ZoomLoupe(QRectF(0, 0, kLoupeSide, kLoupeSide));
    addSubview(_loupe);
    _loupe->setUserInteractionEnabled(false);
    _loupe->setHidden(true);
    // With side 100 and margin 30 the zone runs from -30 to 130 on both axes. It is fixed here and
    // does not follow the loupe when that moves.
    _loupeRect = _loupe->frame().adjusted(-kLoupeMargin, -kLoupeMargin, kLoupeMargin, kLoupeMargin);
    const double far = kLoupeSide - kFrameBar;
    for (const QRectF& bar : {QRectF(0, 0, kFrameBar, kLoupeSide), QRectF(0, 0, kLoupeSide, kFrameBar),
                              QRectF(far, 0, kFrameBar, kLoupeSide), QRectF(0, far, kLoupeSide, kFrameBar)}) {
        auto* edge = new View(bar);
        edge->setBackgroundColor(Qt::black);
        edge->setUserInteractionEnabled(false);
        _loupe->addSubview(edge);
    }
}

void TouchIndicatorView::placeLoupe(const platform::Touches& touches) {
    if (touches.empty()) return;
    const QPointF p = touches.front()->locationInView(this);
    // Half-open, as a rectangle's contains test on a phone: the far edges are outside.
    const bool nearHome = p.x() >= _loupeRect.left() && p.x() < _loupeRect.right() && p.y() >= _loupeRect.top() &&
                          p.y() < _loupeRect.bottom();
    // Only the vertical centre changes. In a view 480 high, a finger at (129, 50) sends the centre
    // to 430, and at (130, 50) it returns to 50.
    const double half = _loupe->frame().height() / 2;
    const double y = nearHome ? bounds().height() - half : half;
    _loupe->setCenter(QPointF(_loupe->center().x(), y));
}

void TouchIndicatorView::trackTouch(const platform::Touches& touches, QSMaskView* maskView) {
    placeLoupe(touches);
    // Without a canvas or a touch, _ptDraw keeps its last value.
    if (!maskView || touches.empty()) return;
    _ptDraw = touches.front()->locationInView(maskView) + maskView->ptFingerOffset();
}

void TouchIndicatorView::maskTouchBegan(const platform::Touches& touches, QSMaskView* maskView) {
    trackTouch(touches, maskView);
    _loupe->setHidden(false);
    // The canvas must be set before the point, because setTouchPoint places no mirrors without
    // one.
    _loupe->setViewToMagnify(maskView);
    _loupe->setTouchPoint(_ptDraw);
    _loupe->setBitmapContext(maskView ? &maskView->bitmapContext() : nullptr);
    _bDrawMode = true;
}

void TouchIndicatorView::maskDrawPointMoved(const platform::Touches& touches, QSMaskView* maskView) {
    trackTouch(touches, maskView);
    _loupe->setTouchPoint(_ptDraw);
    _loupe->setBitmapContext(maskView ? &maskView->bitmapContext() : nullptr);
    _bDrawMode = true;
}

void TouchIndicatorView::maskTouchEnded() {
    _loupe->setViewToMagnify(nullptr);
    _loupe->setBitmapContext(nullptr);
    _loupe->setHidden(true);
    _bDrawMode = false;
}
