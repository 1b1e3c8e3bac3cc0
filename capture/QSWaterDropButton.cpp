/*
 * Draws a button as a drop with a leading and a trailing circle and animates it to a target, down
 * or to the right. startWaterDrop doubles the frame backwards for the tail and starts the move;
 * then three timers take turns, one handing over to the next: startWithTimer stretches the tail
 * and lets it catch up, bounceTimer pushes it back a little, bounceRestoreTimer brings it home.
 * animationDidFinished restores the original size and adds the caption. The circle centres are in
 * the view's own coordinates, and the two radius fields hold diameters, which are halved for
 * drawing.
 */
#include "capture/QSWaterDropButton.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

#include "capture/HomeButtonColors.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSLabel.h"

using platform::AnimationCurve;
using platform::Animator;

namespace {

// Share of the leading circle's diameter that the trailing one starts with: 6 for a diameter of
// 40.
constexpr double kTrailingStart = 0.15;
// Both insets come off the diameter. For a height of 40 the fill has a radius of 18.75 and the
// outline 19, so the 1-point pen covers the fill's edge and stays within the bounds.
constexpr double kFillInset = 2.5;
constexpr double kOutlineInset = 2;

double degrees(double radians) { return radians * 180.0 / M_PI; }

// An arc from angle a to b (b > a), angles from +x toward +y as the screen is drawn.
void arc(QPainterPath& path, const QPointF& centre, double radius, double from, double to, bool first = false) {
    // Qt measures angles counterclockwise, hence the minus signs. From pi/2 to 3 pi/2 starts at
    // the bottom and runs through the left side to the top. Without first, the arc continues from
    // the current point, which the curve before it has already brought to the arc's start.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (first) path.arcMoveTo(box, -degrees(from));
    path.arcTo(box, -degrees(from), -degrees(to - from));
}

}  // namespace

QSWaterDropButton::QSWaterDropButton(const QRectF& frame, bool directionDown)
    : QSButton(frame, SkipInitialize::Yes), _bDirectionDown(directionDown), _szOrigin(frame.size()) {
    const double w = bounds().width();
    const double h = bounds().height();
    _pImgDecoBar = new platform::ImageView(directionDown ? QRectF(0, 0, 5, 15) : QRectF(0, 0, 30, 5));
    _pImgDecoBar->setCenter(directionDown ? QPointF(w / 2, 7.5) : QPointF(-15, h / 2));
    _pImgDecoBar->setImage(platform::BundleImages::named("load_line.png"));
    _pImgDecoBar->setUserInteractionEnabled(false);
    addSubview(_pImgDecoBar);
    // The sideways bar lies left of the button, from -30 to 0, and clipping would hide it.
    setClipsToBounds(false);
    initialize();
}

QSWaterDropButton::QSWaterDropButton() : QSButton(QRectF(), SkipInitialize::Yes) {}

void QSWaterDropButton::awakeFromLayout() {
    QSButton::awakeFromLayout();
    if (_bInitialized) return;
    // The size is known only after the layout is loaded. It is kept because the frame grows during
    // the drop and must return to it.
    _szOrigin = bounds().size();
    initialize();
}

// Sets the resting shape from the current bounds, at construction and again after landing, so the
// frame must have its final size before the call. Lying sideways, the circles form the two ends of
// a capsule; pointing down, they coincide.
void QSWaterDropButton::initialize() {
    _bInitialized = true;
    _bAnimDidFinished = false;
    _bInvert = false;
    const double w = bounds().width();
    const double h = bounds().height();
    _fRadiusNearCircle = _fRadiusFarCircle = h;
    if (_bDirectionDown) {
        _ptCenterNearCircle = _ptCenterFarCircle = QPointF(w / 2, h / 2);
    } else {
        _ptCenterNearCircle = QPointF(h / 2, h / 2);
        _ptCenterFarCircle = QPointF(w - h / 2, h / 2);
    }
    setBounce(true);
}

void QSWaterDropButton::setButtonColor(const QColor& color) {
    _pButtonColor = color;
    redraw();
}

// Where the trailing centre belongs inside the grown frame: the added length plus half a diameter.
// A 100 by 40 button grown to 200 wide gives 200 - 100 + 20 = 120, which becomes 20 once the frame
// is cut back to 100, the same place initialize puts it.
double QSWaterDropButton::restPosition() const {
    const double along = _bDirectionDown ? bounds().height() : bounds().width();
    const double origin = _bDirectionDown ? _szOrigin.height() : _szOrigin.width();
    return along - origin + _fRadiusFarCircle / 2;
}

// Returns a reference, so the bounce steps can change the coordinate along the direction of travel
// without asking which one it is.
double& QSWaterDropButton::nearAlong() {
    return _bDirectionDown ? _ptCenterNearCircle.ry() : _ptCenterNearCircle.rx();
}

bool QSWaterDropButton::startWaterDrop(const QPointF& target, double duration) {
    const QPointF start = center();
    // Measured before the frame grows, because growing moves the centre backwards.
    const double distance = _bDirectionDown ? target.y() - start.y() : target.x() - start.x();
    // The catch-up can only move forward, and the ticks divide by the duration.
    if (!(duration > 0) || !(distance > 0)) {
        MX_TRACE_FAILED();
        return false;
    }
    _ptTarget = target;
    _fTimeInterval = kTickSeconds;
    _fTimerIntervalMax = duration;
    // Distance per tick: 300 points over a duration of 30 ticks give 10.
    _fAnimWidth = distance / (duration / kTickSeconds);

    QRectF grown = frame();
    if (_bDirectionDown) {
        // Moving one edge keeps the opposite one in place, so the frame doubles against the
        // direction of travel and the leading circle stays where it was on screen.
        grown.setTop(grown.top() - grown.height());
    } else {
        grown.setLeft(grown.left() - grown.width());
    }
    setFrame(grown);
    const double w = bounds().width();
    const double h = bounds().height();
    const double lead = _fRadiusFarCircle;
    _fRadiusNearCircle = kTrailingStart * lead;
    if (_bDirectionDown) {
        // Growth per tick, a hundredth of the missing 85 percent when going down and a fiftieth
        // sideways. For a diameter of 40 that is 0.34 or 0.68.
        _fAnimRadius = (lead - _fRadiusNearCircle) / 100;
        _ptCenterFarCircle = QPointF(w / 2, h - lead / 2);
        _ptCenterNearCircle = QPointF(_ptCenterFarCircle.x(), _ptCenterFarCircle.y() - lead / 2);
    } else {
        _fAnimRadius = (lead - _fRadiusNearCircle) / 50;
        _ptCenterFarCircle = QPointF(w - lead / 2, h / 2);
        _ptCenterNearCircle = QPointF(_ptCenterFarCircle.x() - lead / 2, _ptCenterFarCircle.y());
    }
    redraw();

    tickTimer_.start(_fTimeInterval, [this] { startWithTimer(); });
    // The button may be deleted while the animation runs, so its end checks a guarded pointer
    // before touching the flag.
    QPointer<QSWaterDropButton> self(this);
    Animator::shared().animate(duration, 0, {AnimationCurve::EaseOut, false}, [&] { setCenter(target); },
                               [self](bool) {
                                   // From the next tick on, the tail stops falling behind and
                                   // starts to catch up.
                                   if (self) self->_bInvert = true;
                               });
    return true;
}

void QSWaterDropButton::startWithTimer() {
    _fRadiusNearCircle += _fAnimRadius;
    if (!_bInvert) {
        // The view moves forward while the trailing centre moves back inside it, so the tail seems
        // to hang on near the starting place.
        nearAlong() -= _fAnimWidth;
        redraw();
        return;
    }
    if (_bDirectionDown) {
        // Together with the growth above, the diameter gains 2.2 steps per tick while the centre
        // advances at five times the speed it fell behind.
        _fRadiusNearCircle += 1.2 * _fAnimRadius;
        _ptCenterNearCircle.ry() += 5 * _fAnimWidth;
        if (_ptCenterNearCircle.y() >= _ptCenterFarCircle.y()) {
            // A step can overshoot, so the centre and diameter are set to the leading circle's
            // exact values before the bounce begins.
            _ptCenterNearCircle.setY(_ptCenterFarCircle.y());
            _fRadiusNearCircle = _fRadiusFarCircle;
            tickTimer_.stop();
            bounceTimer_.start(_fTimeInterval, [this] { bounceTimer(); });
            return;
        }
        redraw();
        return;
    }
    _fRadiusNearCircle += 7 * _fAnimRadius;
    _ptCenterNearCircle.rx() += 6 * _fAnimWidth;
    const double rest = restPosition();
    if (_ptCenterNearCircle.x() >= rest) {
        _ptCenterNearCircle.setX(rest);
        // Sideways, the tail must have both arrived and grown to full size. If it arrives first,
        // it waits at the rest position and grows by eight steps per tick until the diameters
        // match.
        if (_fRadiusNearCircle >= _fRadiusFarCircle) {
            _fRadiusNearCircle = _fRadiusFarCircle;
            tickTimer_.stop();
            bounceTimer_.start(_fTimeInterval, [this] { bounceTimer(); });
            return;
        }
    }
    redraw();
}

void QSWaterDropButton::bounceTimer() {
    nearAlong() -= kBounceStep;
    // The tail is pushed back until it is the full bounce distance from rest. This last step is
    // not drawn; the first restoring tick draws the next position.
    if (restPosition() - nearAlong() >= kBounceDistance) {
        bounceTimer_.stop();
        restoreTimer_.start(_fTimeInterval, [this] { bounceRestoreTimer(); });
        return;
    }
    redraw();
}

void QSWaterDropButton::bounceRestoreTimer() {
    nearAlong() += kBounceStep;
    const double rest = restPosition();
    if (nearAlong() >= rest) {
        nearAlong() = rest;
        // startWithTimer made the diameters equal before the bounce, so this holds as soon as the
        // tail is back at rest.
        if (_fRadiusFarCircle <= _fRadiusNearCircle) {
            _fRadiusNearCircle = _fRadiusFarCircle;
            restoreTimer_.stop();
            animationDidFinished();
            return;
        }
    }
    redraw();
}

// The order matters: the frame is cut back first because initialize reads the bounds, and
// showRemainView comes after initialize because that clears the finished flag it sets.
void QSWaterDropButton::animationDidFinished() {
    QRectF landed = frame();
    if (_bDirectionDown) {
        // The leading edge stays put and the empty room behind is removed, so the button does not
        // jump on screen.
        landed.setTop(landed.bottom() - _szOrigin.height());
    } else {
        landed.setLeft(landed.right() - _szOrigin.width());
    }
    setFrame(landed);
    initialize();
    showRemainView();
    redraw();
}

void QSWaterDropButton::showRemainView() {
    auto* label = new QSLabel(QRectF(QPointF(0, 0), bounds().size()));
    label->setUserInteractionEnabled(false);
    label->setBackgroundColor(Qt::transparent);
    label->setText("LOAD");
    label->setTextColor(HomeButtonColors::violet());
    label->setTextAlignment(Qt::AlignHCenter);
    addSubview(label);
    // Makes draw add the black outline from now on.
    _bAnimDidFinished = true;
}

void QSWaterDropButton::redraw() {
    // The bar is a subview and not part of draw, so it has to follow the trailing circle
    // separately at each redraw.
    placeDecoBar();
    setNeedsDisplay();
}

void QSWaterDropButton::placeDecoBar() {
    // A button built from the interface file has no bar.
    if (!_pImgDecoBar) return;
    // The same radius that draw uses, so the bar's end touches the visible edge of the circle.
    const double rn = (_fRadiusNearCircle - kFillInset) / 2;
    if (_bDirectionDown) {
        if (_bInvert) {
            QRectF bar = _pImgDecoBar->frame();
            // The bar is lengthened before its height is read below, since the centre depends on
            // it.
            bar.setHeight(25);
            _pImgDecoBar->setFrame(bar);
        }
        const double barHeight = _pImgDecoBar->bounds().height();
        _pImgDecoBar->setCenter(QPointF(bounds().width() / 2, _ptCenterNearCircle.y() - rn - barHeight / 2));
    } else {
        const double barWidth = _pImgDecoBar->bounds().width();
        _pImgDecoBar->setCenter(QPointF(_ptCenterNearCircle.x() - rn - barWidth / 2, bounds().height() / 2));
    }
}

// Outlines the falling drop: over the small circle's top, down the right flank, around the big
// circle's bottom and up the left. The control points lie straight below the small circle's sides
// at 0.3 and 0.4 of the distance, so the neck leaves it vertically and stays narrow before it
// widens.
QPainterPath QSWaterDropButton::dropPath(double rn, double rf) const {
    const QPointF n = _ptCenterNearCircle;
    const QPointF f = _ptCenterFarCircle;
    const double d = f.y() - n.y();
    QPainterPath path;
    arc(path, n, rn, M_PI, 2 * M_PI, true);
    path.cubicTo(QPointF(n.x() + rn, n.y() + 0.3 * d), QPointF(n.x() + rn, n.y() + 0.4 * d), QPointF(f.x() + rf, f.y()));
    arc(path, f, rf, 0, M_PI);
    path.cubicTo(QPointF(n.x() - rn, n.y() + 0.4 * d), QPointF(n.x() - rn, n.y() + 0.3 * d), QPointF(n.x() - rn, n.y()));
    path.closeSubpath();
    return path;
}

QPainterPath QSWaterDropButton::sidewaysPath(double rn, double rf) const {
    const QPointF n = _ptCenterNearCircle;
    const QPointF f = _ptCenterFarCircle;
    const double d = f.x() - n.x();
    // Pushes the flanks outward while the tail is smaller: diameters of 40 and 6 give 6.8. With
    // equal diameters it is zero and the flanks become straight lines, which makes the resting
    // shape a capsule.
    const double k = 0.2 * (_fRadiusFarCircle - _fRadiusNearCircle);
    QPainterPath path;
    arc(path, n, rn, M_PI / 2, 3 * M_PI / 2, true);
    path.cubicTo(QPointF(n.x() + 0.5 * d, n.y() - rn - k), QPointF(n.x() + 0.75 * d, f.y() - rf), QPointF(f.x(), f.y() - rf));
    arc(path, f, rf, 3 * M_PI / 2, 5 * M_PI / 2);
    path.cubicTo(QPointF(n.x() + 0.75 * d, f.y() + rf), QPointF(n.x() + 0.5 * d, n.y() + rn + k), QPointF(n.x(), n.y() + rn));
    path.closeSubpath();
    return path;
}

void QSWaterDropButton::draw(QPainter* painter, const QRectF&) {
    const double rn = (_fRadiusNearCircle - kFillInset) / 2;
    const double rf = (_fRadiusFarCircle - kFillInset) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_pButtonColor.isValid() ? _pButtonColor : QColor(Qt::transparent));
    if (_bDirectionDown) {
        painter->drawPath(dropPath(rn, rf));
        // The flanks meet the big circle at its widest points and cut across its upper half; the
        // full circle fills those shoulders.
        painter->drawEllipse(_ptCenterFarCircle, rf, rf);
    } else {
        painter->drawPath(sidewaysPath(rn, rf));
    }
    if (_bAnimDidFinished) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::black, 1));
        // Serves both directions: after a fall the two centres coincide, so the sideways path
        // shrinks to a plain circle.
        painter->drawPath(sidewaysPath((_fRadiusNearCircle - kOutlineInset) / 2, (_fRadiusFarCircle - kOutlineInset) / 2));
    }
    painter->restore();
}
