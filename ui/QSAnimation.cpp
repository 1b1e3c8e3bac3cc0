/*
 * Runs pop, dismissal and page effects through the shared animator. Pops and dismissals are
 * two-step chains in which the completion of the first animation starts the second; the curls and
 * cubes share one function that adds a layer transition from inside a view animation. The later
 * steps hold their views through QPointer, so a view deleted in between is skipped while the chain
 * itself goes on. The completions ignore the finished flag, so the next step starts whatever
 * result the animator reports.
 */
#include "ui/QSAnimation.h"

#include <QPointer>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Transition.h"
#include "platform/view/View.h"

using platform::AnimationCurve;
using platform::Animator;
using platform::Transition;
using platform::TransitionDirection;
using platform::TransitionType;
using platform::View;

namespace {

QTransform uniformScale(double scale) { return QTransform::fromScale(scale, scale); }

void runIfGiven(const QSAnimation::Block& block) {
    if (block) block();
}

// What sets one page effect apart from another; timing, progress values and blocks come from the
// caller.
struct PageTransition {
    TransitionType type;
    TransitionDirection direction;
    bool removedOnCompletion;
    // When false, the caller's start progress is dropped and the transition keeps its initial
    // value, as for the upward curl.
    bool setsStartProgress;
};

// One view animation whose block adds the layer transition and runs the caller's block.
void runPageTransition(View* view, const PageTransition& kind, double duration, double delay, double startProgress,
                       double endProgress, int ease, QSAnimationTransitionDelegate* delegate,
                       const QSAnimation::Block& animation, const QSAnimation::Block& completion) {
    QPointer<View> target(view);
    Animator::shared().animate(
        duration, delay, {AnimationCurve::EaseInOut, true},
        [&] {
            // A null or deleted view gets no transition, yet the caller's animation block below
            // still runs and the completion is still passed on.
            if (target) {
                Transition transition;
                transition.type = kind.type;
                transition.direction = kind.direction;
                transition.duration = duration;
                // The ease index shapes the layer transition alone. The view animation around it,
                // and with it the changes made by the caller's block, uses ease-in-out.
                transition.curve = platform::curveFromIndex(ease);
                if (kind.setsStartProgress) transition.startProgress = startProgress;
                transition.endProgress = endProgress;
                transition.removedOnCompletion = kind.removedOnCompletion;
                if (delegate) {
                    // Both callbacks hold the delegate as a bare pointer, so it has to live until
                    // the transition has stopped.
                    transition.didStart = [delegate] { delegate->animationDidStart(); };
                    transition.didStop = [delegate](bool finished) { delegate->animationDidStop(finished); };
                }
                target->addTransition(transition, QSAnimation::kTransitionKey);
            }
            runIfGiven(animation);
        },
        [completion](bool) { runIfGiven(completion); });
}

// Swells the views to 1.1 over 0.2 s, then shrinks them to 0.5 and fades them over 0.2 s.
void swellThenShrink(std::vector<QPointer<View>> views, QSAnimation::Block completion) {
    // The [&] blocks need animate() to run them before it returns. The completion comes later, so
    // it owns copies of the view list and of the caller's block. An empty list still goes through
    // both steps and reaches the completion.
    Animator::shared().animate(
        0.2,
        [&] {
            for (const auto& view : views) {
                if (view) view->setTransform(uniformScale(QSAnimation::kSwellScale));
            }
        },
        [views, completion = std::move(completion)](bool) {
            Animator::shared().animate(
                0.2,
                [&] {
                    for (const auto& view : views) {
                        if (!view) continue;
                        // Each scale replaces the one before and does not multiply it: a view 40
                        // wide swells to 44 and then shrinks to 20.
                        view->setTransform(uniformScale(QSAnimation::kShrunkScale));
                        // The view stays in its parent at scale 0.5 and alpha 0. A later pop
                        // starts from there, since it sets the alpha to 1 and ends at full size.
                        view->setAlpha(0);
                    }
                },
                [completion](bool) { runIfGiven(completion); });
        });
}

// The same cube on both views, each with its own view animation.
void runCube(View* appearing, View* disappearing, TransitionDirection direction, double duration, double delay,
             double startProgress, double endProgress, int ease, QSAnimationTransitionDelegate* delegate,
             const QSAnimation::Block& animation, const QSAnimation::Block& completion) {
    const PageTransition cube{TransitionType::Cube, direction, true, true};
    // A null view in the pair gets no transition, but its round still calls the blocks. The
    // delegate is given to both rounds, so with two views it can hear of two starts and two stops
    // for one cube.
    for (View* view : {appearing, disappearing}) {
        runPageTransition(view, cube, duration, delay, startProgress, endProgress, ease, delegate, animation,
                          completion);
    }
}

}  // namespace

void QSAnimation::animationPopWithBounce(View* view, Block completion) {
    animationPopWithBounce(view, 0, std::move(completion));
}

void QSAnimation::animationPopWithBounce(View* view, double delay, Block completion) {
    // A null view ends the call without running the completion, unlike the dismissals below.
    if (!view) return;
    QPointer<View> target(view);
    // The view reaches scale 1.1 after 0.3 s and full size 0.1 s later, so a pop takes 0.4 s after
    // its delay.
    Animator::shared().animate(
        0.3, delay, {AnimationCurve::EaseOut, false},
        [view] {
            view->setAlpha(1.0);
            view->setTransform(uniformScale(kSwellScale));
        },
        [target, completion = std::move(completion)](bool) {
            // The completion is outside the check on the view, so it runs even when the view was
            // deleted during the first step.
            Animator::shared().animate(0.1, [&] {
                if (target) target->setTransform(QTransform());
                runIfGiven(completion);
            });
        });
}

void QSAnimation::animationDismissWithBounce(View* view, Block completion) {
    if (!view) {
        // With nothing to animate, the completion runs at once, before this call returns.
        runIfGiven(completion);
        return;
    }
    // Makes the swell start from full size: a view left at 0.5 jumps to 1.0 and then grows to 1.1.
    // The alpha is not reset.
    Animator::shared().performWithoutAnimation([view] { view->setTransform(QTransform()); });
    swellThenShrink({QPointer<View>(view)}, std::move(completion));
}

void QSAnimation::animationDismissSubviewsWithBounce(View* view, Block completion) {
    std::vector<QPointer<View>> subviews;
    if (view) {
        // The subviews are not put back to full size first, as the single view above is; each
        // swells from the scale it has.
        for (View* subview : view->subviews()) subviews.emplace_back(subview);
    }
    swellThenShrink(std::move(subviews), std::move(completion));
}

void QSAnimation::animationPageCurlUp(View* view, double duration, double delay, double endProgress, int ease,
                                      QSAnimationTransitionDelegate* delegate, Block animation, Block completion) {
    // The 0 stands in the place of the start progress and is not used, because the last flag of
    // this kind is false.
    runPageTransition(view, {TransitionType::PageUnCurl, TransitionDirection::FromTop, false, false}, duration, delay,
                      0, endProgress, ease, delegate, animation, completion);
}

void QSAnimation::animationPageCurlDown(View* view, double duration, double delay, double startProgress,
                                        double endProgress, int ease, QSAnimationTransitionDelegate* delegate,
                                        Block animation, Block completion) {
    runPageTransition(view, {TransitionType::PageCurl, TransitionDirection::FromBottom, false, true}, duration, delay,
                      startProgress, endProgress, ease, delegate, animation, completion);
}

void QSAnimation::animationPageCubeToRight(View* appearing, View* disappearing, double duration, double delay,
                                           double startProgress, double endProgress, int ease,
                                           QSAnimationTransitionDelegate* delegate, Block animation,
                                           Block completion) {
    // A cube that turns to the right comes in from the left, so the direction is the opposite of
    // the method's name; animationPageCubeToLeft mirrors this.
    runCube(appearing, disappearing, TransitionDirection::FromLeft, duration, delay, startProgress, endProgress, ease,
            delegate, animation, completion);
}

void QSAnimation::animationPageCubeToLeft(View* appearing, View* disappearing, double duration, double delay,
                                          double startProgress, double endProgress, int ease,
                                          QSAnimationTransitionDelegate* delegate, Block animation, Block completion) {
    runCube(appearing, disappearing, TransitionDirection::FromRight, duration, delay, startProgress, endProgress, ease,
            delegate, animation, completion);
}
