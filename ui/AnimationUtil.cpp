/*
 * Builds appear and disappear effects from the shared animator's begin/commit blocks. An
 * appearance first puts the view in its start state without animation, then sets the end values
 * inside the block; a disappearance starts from the state the view has now. Duration and curve are
 * set between begin and the changes to the view, and each begin is matched by a commit in the same
 * call.
 */
#include "ui/AnimationUtil.h"

#include "platform/view/View.h"

using platform::AnimationCurve;
using platform::Animator;

void AnimationUtil::appear(platform::View* view, double duration, AnimationCurve curve, const QPointF& offset,
                           double startAlpha) {
    if (!view) return;
    // Read before the offset goes on, since the block below returns the view to this point. With
    // centre (120, 120) and offset (0, 50) the view starts at (120, 170).
    const QPointF home = view->center();
    Animator& animator = Animator::shared();
    animator.performWithoutAnimation([&] {
        view->setCenter(home + offset);
        view->setAlpha(startAlpha);
    });
    animator.beginAnimations();
    animator.setAnimationDuration(duration);
    animator.setAnimationCurve(curve);
    view->setCenter(home);
    view->setAlpha(1.0);
    animator.commitAnimations();
}

void AnimationUtil::apearViewWithAnimation(platform::View* view, const QPointF& offset, double startAlpha) {
    appear(view, Animator::kDefaultDuration, AnimationCurve::EaseInOut, offset, startAlpha);
}

void AnimationUtil::apearViewWithAnimation(platform::View* view, double duration, const QPointF& offset,
                                           double startAlpha) {
    appear(view, duration, AnimationCurve::EaseOut, offset, startAlpha);
}

void AnimationUtil::apearViewWithAnimation(platform::View* view, double duration, double srcAlpha, double destAlpha) {
    if (!view) return;
    Animator& animator = Animator::shared();
    animator.performWithoutAnimation([&] { view->setAlpha(srcAlpha); });
    animator.beginAnimations();
    animator.setAnimationDuration(duration);
    animator.setAnimationCurve(AnimationCurve::EaseOut);
    view->setAlpha(destAlpha);
    animator.commitAnimations();
}

void AnimationUtil::disapearViewWithAnimation(platform::View* view, double duration, Animator::DidStop didStop,
                                              const QString& animId, void* context, const QPointF& offset,
                                              double destAlpha) {
    // A null view returns before didStop is handed over, so the handler is not called.
    if (!view) return;
    Animator& animator = Animator::shared();
    animator.beginAnimations(animId, context);
    animator.setAnimationDuration(duration);
    animator.setAnimationCurve(AnimationCurve::EaseOut);
    if (didStop) animator.setAnimationDidStop(std::move(didStop));
    // The view keeps its moved centre afterwards, so a second call adds its offset to the new
    // place.
    view->setCenter(view->center() + offset);
    view->setAlpha(destAlpha);
    animator.commitAnimations();
}
