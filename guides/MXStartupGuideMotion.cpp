/*
 * Chains two short animations for each effect, starting the second from the completion of the
 * first. Views are held through guarded pointers, since one may be deleted during a delay or
 * between the phases. The completions do not depend on the views: they run even when the pieces
 * are gone.
 */
#include "guides/MXStartupGuideMotion.h"

#include <QPointer>
#include <QTransform>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/view/View.h"

// Only the end values are set here, so the caller must give the piece its starting alpha and
// scale. With a delay of 0.5 the swell ends at about 0.8 s and the settling at about 0.9 s.
void MXStartupGuideMotion::popWithBounce(platform::View* view, double delay, std::function<void()> completion) {
    QPointer<platform::View> piece(view);
    platform::Animator::shared().animate(
        0.3, delay, {platform::AnimationCurve::EaseOut, true},
        [piece] {
            if (!piece) return;
            piece->setAlpha(1.0);
            piece->setTransform(QTransform::fromScale(1.1, 1.1));
        },
        [piece, completion](bool) {
            platform::Animator::shared().animate(
                0.1, 0, {platform::AnimationCurve::Default, false},
                [piece, completion] {
                    if (piece) piece->setTransform(QTransform());
                    // Outside the check on the piece, so a caller waiting for the end of the
                    // pop-in is told even if the view was deleted.
                    if (completion) completion();
                });
        });
}

void MXStartupGuideMotion::dismissSubviewsWithBounce(platform::View* view, std::function<void()> completion) {
    std::vector<QPointer<platform::View>> pieces;
    // A snapshot: subviews added during the 0.4 s are left alone, and the parent view is not
    // touched after this loop.
    for (platform::View* subview : view->subviews()) pieces.emplace_back(subview);
    platform::Animator::shared().animate(
        0.2,
        [pieces] {
            for (const QPointer<platform::View>& piece : pieces) {
                if (piece) piece->setTransform(QTransform::fromScale(1.1, 1.1));
            }
        },
        [pieces, completion](bool) {
            platform::Animator::shared().animate(
                0.2,
                [pieces] {
                    for (const QPointer<platform::View>& piece : pieces) {
                        // Each piece is tested again in this phase, because any of them may have
                        // been deleted since the swell.
                        if (!piece) continue;
                        piece->setTransform(QTransform::fromScale(0.5, 0.5));
                        piece->setAlpha(0);
                    }
                },
                [completion](bool) {
                    if (completion) completion();
                });
        });
}
