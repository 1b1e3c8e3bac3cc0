#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include "platform/anim/RepeatingTimer.h"
#include "ui/QSButton.h"

// The photo-library button: it squeezes out from behind the shutter like a drop (a disc stays
// while a second one travels, joined by a neck), the trailing disc catches up, overshoots and
// settles, and the landed button shows "LOAD" with a thin outline. Down on tablets, sideways
// to the right on phones.
class QSWaterDropButton : public QSButton {
    Q_OBJECT

public:
    static constexpr double kTickSeconds = 0.016;
    static constexpr double kBounceStep = 0.5;
    static constexpr double kBounceDistance = 4;

    QSWaterDropButton(const QRectF& frame, bool directionDown);
    // As made by an interface file: sideways, without the streak bar.
    QSWaterDropButton();

    void awakeFromLayout() override;
    void setButtonColor(const QColor& color);
    QColor buttonColor() const { return _pButtonColor; }
    // Starts the drop toward a target that lies ahead in the direction of travel.
    bool startWaterDrop(const QPointF& target, double duration);

    // The shape's state, for tests and for the owner.
    bool isDirectionDown() const { return _bDirectionDown; }
    bool isInverted() const { return _bInvert; }
    bool isAnimationFinished() const { return _bAnimDidFinished; }
    QPointF nearCenter() const { return _ptCenterNearCircle; }
    QPointF farCenter() const { return _ptCenterFarCircle; }
    double nearSize() const { return _fRadiusNearCircle; }
    double farSize() const { return _fRadiusFarCircle; }
    double animWidth() const { return _fAnimWidth; }
    double animRadius() const { return _fAnimRadius; }
    // Where the trailing disc comes to rest along the travel.
    double restPosition() const;
    platform::ImageView* decoBar() const { return _pImgDecoBar; }

protected:
    void draw(QPainter* painter, const QRectF& bounds) override;

private:
    void initialize();
    void redraw();
    void placeDecoBar();
    void startWithTimer();
    void bounceTimer();
    void bounceRestoreTimer();
    void animationDidFinished();
    void showRemainView();
    // Along the travel: y down, x sideways.
    double& nearAlong();
    QPainterPath dropPath(double nearRadius, double farRadius) const;
    QPainterPath sidewaysPath(double nearRadius, double farRadius) const;

    bool _bDirectionDown = false;
    QSizeF _szOrigin;
    QColor _pButtonColor;
    platform::ImageView* _pImgDecoBar = nullptr;
    QPointF _ptCenterFarCircle, _ptCenterNearCircle;
    double _fRadiusFarCircle = 0, _fRadiusNearCircle = 0;
    QPointF _ptTarget;
    double _fTimeInterval = kTickSeconds;
    double _fTimerIntervalMax = 0;
    double _fAnimWidth = 0;
    double _fAnimRadius = 0;
    bool _bInvert = false;
    bool _bAnimDidFinished = false;
    bool _bInitialized = false;
    platform::RepeatingTimer tickTimer_, bounceTimer_, restoreTimer_;
};
