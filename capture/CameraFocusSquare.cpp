/*
 * Runs a focus marker over a preview as a chain of animations: it closes in on its centre while
 * turning opaque, waits, fades, and is then removed and deleted. Each later step starts from the
 * completion callback of the one before. Those callbacks hold the view by QPointer, because the
 * preview may have deleted it in the meantime.
 */
#include "capture/CameraFocusSquare.h"

#include <QPointer>

#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"

using platform::Animator;
using platform::ImageView;

namespace {

QRectF squareAround(QPointF center, double side) { return QRectF(center.x() - side / 2, center.y() - side / 2, side, side); }

void hideFocusView(QPointer<ImageView> square) {
    if (!square) return;
    square->removeFromSuperview();
    // Deletion is put off to the event loop, as this runs inside a callback of the view's own
    // animation.
    square->deleteLater();
}

void waitFocusView(QPointer<ImageView> square) {
    if (!square) return;
    Animator::shared().animate(Animator::kDefaultDuration, CameraFocusSquare::kWaitSeconds, {}, [square] {
        if (square) square->setAlpha(CameraFocusSquare::kStartAlpha);
    }, [square](bool) { hideFocusView(square); });
}

}  // namespace

CameraFocusSquare::Look CameraFocusSquare::lookFor(QPointF poi, const QSizeF& preview) {
    if (poi == QPointF(0.5, 0.5)) return {"focus_big.png", 268, 134, QPointF(preview.width() / 2, preview.height() / 2)};
    // The camera's points run across the sensor held in landscape.
    return {"focus_small.png", 148, 72, QPointF(preview.width() * (1 - poi.y()), preview.height() * poi.x())};
}

ImageView* CameraFocusSquare::show(platform::View* preview, QPointF pointOfInterest) {
    if (!preview) return nullptr;
    const Look look = lookFor(pointOfInterest, preview->bounds().size());
    auto* square = new ImageView(platform::BundleImages::named(look.imageName));
    square->setContentMode(platform::ContentMode::ScaleToFill);
    square->setUserInteractionEnabled(false);
    square->setFrame(squareAround(look.center, look.startSide));
    square->setAlpha(kStartAlpha);
    preview->addSubview(square);
    QPointer<ImageView> guard(square);
    const double endSide = look.endSide;
    Animator::shared().animate(kGrowSeconds, 0, {}, [square, look, endSide] {
        square->setFrame(squareAround(look.center, endSide));
        square->setAlpha(1.0);
    }, [guard](bool) { waitFocusView(guard); });
    return square;
}
