/*
 * Slides a tool's view between a parked place behind the bottom bar and an open place above it,
 * and removes the tool when asked. setBaseToolbar has to run first, because both places are
 * computed from the centre it stores.
 */
#include "editor/QSSubToolbar.h"

#include <QPointer>

#include "foundation/QSGoogleAnlaytics.h"
#include "platform/anim/Animator.h"
#include "platform/view/View.h"

QSSubToolbar::QSSubToolbar(const QString& nibName, MXEditHistroy* history, CropableView* editImage)
    : platform::ViewController(nibName), _pHistory(history), _pEditImage(editImage) {}

QSSubToolbar::~QSSubToolbar() = default;

void QSSubToolbar::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // metaObject is virtual, so a subclass with its own Q_OBJECT is tracked under its own name.
    QSGoogleAnlaytics::trackCurrentView(metaObject()->className());
}

void QSSubToolbar::setBaseToolbar(platform::View* bar) {
    if (!bar) return;
    platform::View* tool = view();
    // The bar can be raised over the tool only if the tool's view is already in a superview.
    if (platform::View* host = tool->superview()) host->bringSubviewToFront(bar);
    const QRectF barFrame = bar->frame();
    // With the bar's top at 500 and a tool 80 high the parked centre is y 540; opening moves it to
    // 460, so the tool then ends where the bar starts.
    _ptOriginCenter = QPointF(barFrame.width() / 2, barFrame.top() + tool->frame().height() / 2);
    tool->setCenter(_ptOriginCenter);
}

void QSSubToolbar::showToolbar(bool show, bool animated, bool dismiss) {
    if (dismiss) subToolbarWillDismiss();
    platform::View* tool = view();
    const QPointF target = show ? QPointF(tool->center().x(), _ptOriginCenter.y() - tool->frame().height())
                                : _ptOriginCenter;
    if (!animated) {
        tool->setCenter(target);
        if (dismiss) dismissSubToolbar();
        return;
    }
    platform::Animator::shared().animate(platform::Animator::kDefaultDuration, 0,
                                         {platform::AnimationCurve::EaseOut, false},
                                         [tool, target] { tool->setCenter(target); },
                                         [self = QPointer<QSSubToolbar>(this), dismiss](bool) {
                                             // The tool may be destroyed while the slide runs, so
                                             // the guarded pointer is checked first.
                                             if (dismiss && self) self->dismissSubToolbar();
                                         });
}

void QSSubToolbar::dismissSubToolbar() {
    view()->removeFromSuperview();
    removeFromParentViewController();
    // The hook runs while the object is still alive, as deleteLater waits for the event loop.
    subToolbarDidDismissed();
    // Nobody holds the tool once it has left its parent; its view goes with it.
    deleteLater();
}
