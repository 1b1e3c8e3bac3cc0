/*
 * Lays out a row of white dots and keeps a single orange dot over the current page's place, with
 * the white dot beneath it hidden. setMaxpages() has to run before setCurPage(), which ignores a
 * page that has no dot yet. An animated move ends in pulse(), a chain of scale steps on the shared
 * animator that looks up the row again at each step.
 */
#include "guides/PageIndicatorView.h"

#include <QPointer>

#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"

using platform::Animator;

PageIndicatorView::PageIndicatorView(const QRectF& frame) : platform::View(frame) {
    const platform::Image orange = platform::BundleImages::named(QStringLiteral("dots_or.png"));
    _pCurDot = new platform::ImageView(QRectF(QPointF(0, 0), orange.size() * kImageScale));
    _pCurDot->setImage(orange);
    _pCurDot->setHidden(true);
    addSubview(_pCurDot);
}

void PageIndicatorView::awakeFromLayout() {
    QRectF frame = _pCurDot->frame();
    frame.setSize(frame.size() + QSizeF(1, 1));
    _pCurDot->setFrame(frame);
}

void PageIndicatorView::setMaxpages(int pages) {
    if (pages == _nMaxPage) return;
    for (platform::ImageView* dot : _pDotArray) {
        dot->removeFromSuperview();
        delete dot;
    }
    _pDotArray.clear();
    _nMaxPage = pages;
    // No dots leaves the frame as it was, since there is no last dot to size it by.
    if (pages <= 0) return;
    const platform::Image white = platform::BundleImages::named(QStringLiteral("dots_wh.png"));
    const QSizeF dotSize = white.size() * kImageScale;
    double x = 0.25 * white.size().width();
    for (int i = 0; i < pages; ++i) {
        auto* dot = new platform::ImageView(QRectF(QPointF(x, 0), dotSize));
        dot->setImage(white);
        addSubview(dot);
        _pDotArray.push_back(dot);
        // Left edges lie 10 points apart whatever the dot's size, so the third dot starts 20
        // points after the first.
        x += kDotStep;
    }
    const QRectF last = _pDotArray.back()->frame();
    // The centre is read before the frame is reset to the origin and put back afterwards, so the
    // row grows evenly both ways.
    const QPointF center = this->center();
    setFrame(QRectF(0, 0, last.right() + 1, last.height() + 1));
    setCenter(center);
    // The new dots were added above the orange one, which would otherwise be covered.
    bringSubviewToFront(_pCurDot);
}

void PageIndicatorView::setCurPage(int page, bool animated) {
    if (page == _nCurPage || page < 0 || page >= int(_pDotArray.size())) return;
    for (platform::ImageView* dot : _pDotArray) dot->setHidden(false);
    _nCurPage = page;
    _pCurDot->setHidden(false);
    _pDotArray[page]->setHidden(true);
    Animator::shared().removeAllAnimations(_pCurDot);
    // A pulse stopped halfway leaves its scale behind, so the transform returns to identity before
    // the dot is placed.
    _pCurDot->setTransform(QTransform());
    _pCurDot->setCenter(_pDotArray[page]->center());
    bringSubviewToFront(_pCurDot);
    if (animated) pulse(page);
}

void PageIndicatorView::pulse(int page) {
    QPointer<PageIndicatorView> self(this);
    auto step = [self, page](double scale) {
        // The view may be gone, or the row rebuilt shorter, by the time a later step runs.
        if (!self || page >= int(self->_pDotArray.size())) return;
        self->_pCurDot->setTransform(QTransform::fromScale(scale, scale));
        self->_pCurDot->setCenter(self->_pDotArray[page]->center());
    };
    Animator& animator = Animator::shared();
    // Shrinks to 0.8, overshoots to 1.1 and settles at 1.0, a tenth of a second each. A step that
    // reports it did not finish ends the chain.
    animator.animate(0.1, [&] { step(0.8); }, [step](bool finished) {
        if (!finished) return;
        Animator::shared().animate(0.1, [&] { step(1.1); }, [step](bool done) {
            if (done) Animator::shared().animate(0.1, [&] { step(1.0); });
        });
    });
}
