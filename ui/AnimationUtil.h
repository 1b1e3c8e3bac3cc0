#pragma once

#include <QPointF>
#include <QString>

#include "platform/anim/Animator.h"

namespace platform {
class View;
}

// Older appear and disappear animations of the toolkit (begin/commit form); "offset" is added
// to the view's centre.
class AnimationUtil {
public:
    // Moves the view by the offset and sets the start alpha at once, then animates back into
    // place at full alpha: the default duration with ease-in-out, or the given one with ease-out.
    static void apearViewWithAnimation(platform::View* view, const QPointF& offset, double startAlpha);
    static void apearViewWithAnimation(platform::View* view, double duration, const QPointF& offset,
                                       double startAlpha);
    // Sets the start alpha, then animates to the end alpha (ease-out).
    static void apearViewWithAnimation(platform::View* view, double duration, double srcAlpha, double destAlpha);
    // Animates the centre by the offset and the alpha to the end alpha (ease-out) as an
    // animation with an id and a context, told to didStop when given.
    static void disapearViewWithAnimation(platform::View* view, double duration, platform::Animator::DidStop didStop,
                                          const QString& animId, void* context, const QPointF& offset,
                                          double destAlpha);

private:
    static void appear(platform::View* view, double duration, platform::AnimationCurve curve, const QPointF& offset,
                       double startAlpha);
};
