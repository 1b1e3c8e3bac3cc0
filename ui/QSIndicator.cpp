/*
 * Drives three bars round an eight-step loop over seven segment positions. Each bar's tag selects
 * its row in kPath; animateView() animates that step, and when it finishes, stores the result in
 * the bar, advances the tag and schedules itself again after a pause. _bAnimate and generation_
 * decide whether a scheduled step may still run, so starting and stopping need not cancel the
 * timers.
 */
#include "ui/QSIndicator.h"

#include <QPointer>
#include <cmath>

#include "platform/Clock.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LayerAnimation.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"

using platform::AnimatedProperty;
using platform::ImageView;

namespace {

struct PathStep {
    int to;        // segment position the bar moves to
    double angle;  // turn about the screen axis on the way
};

// By the step number of the moving bar; the bar then takes the next number.
constexpr PathStep kPath[8] = {
    {1, -M_PI / 2}, {2, -M_PI / 2}, {3, -M_PI / 2}, {4, M_PI / 2},
    {5, M_PI / 2},  {6, M_PI / 2},  {3, M_PI / 2},  {0, -M_PI / 2},
};

QTransform lying() { return QTransform().rotateRadians(M_PI / 2); }

}  // namespace

QSIndicator::QSIndicator(const QRectF& frame) : platform::View(frame) { initViews(); }

ImageView* QSIndicator::makeBar(const char* imageName) {
    // Lengths are in units of 1/178 of the width: a spinner 89 wide has bars of 5 by 24.
    const double u = _size.width() / 178;
    auto* bar = new ImageView(QRectF(0, 0, 10 * u, 48 * u));
    bar->setImage(platform::BundleImages::named(imageName));
    addSubview(bar);
    return bar;
}

void QSIndicator::initViews() {
    _bAnimate = false;
    // Must be set before makeBar(), which scales by it.
    _size = bounds().size();
    setBackgroundColor(Qt::transparent);
    auto* base = new ImageView(QRectF(QPointF(0, 0), _size));
    base->setImage(platform::BundleImages::named("ing_base.png"));
    addSubview(base);
    _pR = makeBar("ing_red.png");
    _pB = makeBar("ing_blue.png");
    _pG = makeBar("ing_green.png");

    const double u = _size.width() / 178;
    const QPointF c(_size.width() / 2, _size.height() / 2);
    _centerPoints = {QPointF(c.x() - 19 * u, c.y() - 19 * u), QPointF(c.x(), c.y() - 38 * u),
                     QPointF(c.x() + 19 * u, c.y() - 19 * u), c,
                     QPointF(c.x() - 19 * u, c.y() + 19 * u), QPointF(c.x(), c.y() + 38 * u),
                     QPointF(c.x() + 19 * u, c.y() + 19 * u)};
    resetPosition();
}

void QSIndicator::resetPosition() {
    struct Start {
        ImageView* bar;
        int position;
        bool lies;
        int step;
    };
    // With steps 0, 7 and 6, green moves to the centre as blue leaves it and blue moves to the
    // place red leaves.
    for (const Start& s : {Start{_pR, 0, false, 0}, Start{_pB, 3, true, 7}, Start{_pG, 6, false, 6}}) {
        s.bar->removeAnimation(kStepKey);
        platform::Animator::shared().performWithoutAnimation([&] {
            s.bar->setCenter(_centerPoints[size_t(s.position)]);
            s.bar->setTransform(s.lies ? lying() : QTransform());
        });
        s.bar->setTag(s.step);
    }
}

void QSIndicator::startAnimating() {
    if (_bAnimate) return;
    _bAnimate = true;
    startAnimatingInMainThread();
}

void QSIndicator::startAnimatingInMainThread() {
    // A pause left from a stopped run may end after a restart, when _bAnimate is true again; the
    // new number makes that step return instead of driving the bar twice.
    ++generation_;
    resetPosition();
    setHidden(false);
    for (ImageView* bar : {_pR, _pG, _pB}) animateView(bar, generation_);
}

void QSIndicator::animateView(ImageView* bar, unsigned generation) {
    if (!_bAnimate || generation != generation_) return;
    const PathStep step = kPath[bar->tag() & 7];
    const QPointF target = _centerPoints[size_t(step.to)];
    const QTransform turned = QTransform().rotateRadians(step.angle) * bar->transform();

    platform::LayerAnimation group;
    group.changes = {{AnimatedProperty::Center, std::nullopt, target}, {AnimatedProperty::Transform, std::nullopt, turned}};
    group.duration = kStepDuration;
    group.curve = platform::AnimationCurve::EaseInOut;
    // Holds the bar at its end state until didStop has written the same centre and transform to
    // the view; otherwise it could jump back to its start.
    group.removedOnCompletion = false;
    group.fillForwards = true;
    QPointer<QSIndicator> self(this);
    QPointer<ImageView> moving(bar);
    group.didStop = [self, moving, target, turned, generation](bool finished) {
        // Only a step that ran to its end moves the bar on; a removed one leaves it.
        if (!finished || !self || !moving) return;
        moving->setTag((moving->tag() + 1) % 8);
        platform::Animator::shared().performWithoutAnimation([&] {
            moving->setCenter(target);
            moving->setTransform(turned);
        });
        // Either object may be gone when the pause ends, so both are checked again.
        platform::Clock::shared().schedule(kStepPause, [self, moving, generation] {
            if (self && moving) self->animateView(moving, generation);
        });
    };
    bar->addAnimation(group, kStepKey);
}

// The flag goes first so that a step waiting out its pause does nothing. Bars stay at their last
// completed step until the next start resets them.
void QSIndicator::stopAnimatingWithHidden(bool hide) {
    _bAnimate = false;
    for (ImageView* bar : {_pR, _pG, _pB}) bar->removeAnimation(kStepKey);
    if (hide) setHidden(true);
}

void QSIndicator::removeIndicatorWithParentView(platform::View* view) {
    if (!view) return;
    // Only direct subviews are searched.
    for (platform::View* subview : view->subviews()) {
        if (auto* indicator = qobject_cast<QSIndicator*>(subview)) {
            indicator->stopAnimatingWithHidden(false);
            break;
        }
    }
    view->removeFromSuperview();
}
