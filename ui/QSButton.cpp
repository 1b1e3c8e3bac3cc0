/*
 * Builds the button's faces and runs its animations. Turns and flips change the layer transform of
 * the centre image, while the touch bounce and scaleTo change the transform of the whole button,
 * so the two kinds don't overwrite each other. Longer turns are chains of animateCenterLayer
 * calls, each starting the next only if it finished and the button still exists. setText and
 * setButton store the normal and selected looks that setSelected later switches between.
 */
#include "ui/QSButton.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButtonDelegate.h"
#include "ui/QSImageSize.h"
#include "ui/QSLabel.h"

using platform::AnimationCurve;
using platform::Animator;
using platform::Image;
using platform::ImageView;
using platform::LayerTransform;

namespace {

constexpr double kDisabledAlpha = 0.3;
// The text sizes follow the button's height: at height 100 and text scale 1 the centre text has
// size 45, the caption strip is 30 high and its font has size 21.
constexpr double kTextHeightRatio = 0.45;
constexpr double kTopImageScale = 0.33;
constexpr double kCaptionHeightRatio = 0.3;
constexpr double kCaptionFontRatio = 0.7;

// Judges by the first touch alone, and no touches at all counts as not outside.
bool endedOutside(const platform::View* view, const platform::Touches& touches) {
    if (touches.empty()) return false;
    return !view->pointInside(touches.front()->locationInView(view));
}

}  // namespace

QSButton::QSButton(const QRectF& frame) : platform::Button(frame) { initialize(); }

// Leaves both image views null. Until the subclass sets _pImgCenter, the methods that change or
// turn the centre image do nothing.
QSButton::QSButton(const QRectF& frame, SkipInitialize) : platform::Button(frame) {}

QSButton::~QSButton() = default;

void QSButton::initialize() {
    setAdjustsImageWhenHighlighted(false);
    _bBounce = true;
    _bBounceUp = true;
    _pFlipView = new ImageView(QRectF());
    addSubview(_pFlipView);
    _pImgCenter = new ImageView(QRectF());
    addSubview(_pImgCenter);
}

void QSButton::setImageView(ImageView* view, const Image& image, const QRectF& box, double scale) {
    if (!view) return;
    view->setImage(Image());
    const QSizeF size = QSImageSize::scaled(image, scale);
    // Only the size of the box counts, not its position. A 100 x 60 image at scale 0.5 becomes 50
    // x 30 and lands at (15, 25) in an 80 x 80 box; an image larger than the box gets a negative
    // offset and overhangs evenly.
    view->setFrame(QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size));
    view->setImage(image);
}

void QSButton::setImageView(ImageView* view, const Image& image) { setImageView(view, image, frame()); }

void QSButton::setCenterImage(const Image& image, double scale) {
    setImageView(_pImgCenter, image, frame(), scale);
    if (_pFlipView && _pImgCenter) _pFlipView->setFrame(_pImgCenter->frame());
}

void QSButton::setCenterImageName(const QString& name, double scale) {
    setCenterImage(platform::BundleImages::named(name), scale);
}

void QSButton::setText(const QString& normal, const QString& selected, const QColor& color, double textScale) {
    // On the first call the pointer is null and the delete does nothing.
    delete _pLbBtnCenter;
    _pStrTextNormal = normal;
    _pStrTextSelected = selected;
    const QSizeF size = bounds().size();
    _pLbBtnCenter = new QSLabel(QRectF(QPointF(0, 0), size));
    _pLbBtnCenter->setTextAlignment(Qt::AlignHCenter);
    // The new label starts with the normal text whatever state the button is in; setSelected
    // brings in the selected one.
    _pLbBtnCenter->setText(normal);
    _pLbBtnCenter->setTextColor(color);
    _pLbBtnCenter->setFont(_pLbBtnCenter->font().withSize(kTextHeightRatio * size.height() * textScale));
    addSubview(_pLbBtnCenter);
}

void QSButton::setButton(const QString& caption, const QColor& colorNormal, const QColor& colorSelected,
                         const Image& imgNormal, const Image& imgSelected) {
    // A second layout replaces the first instead of piling up under it.
    delete captionContainer_;
    _pTextColorNormal = colorNormal;
    _pTextColorSelected = colorSelected;
    _pImageTopNormal = imgNormal;
    _pImageTopSelected = imgSelected;
    const QSizeF size = bounds().size();

    _pImgTop = new ImageView(QRectF(QPointF(0, 0), QSImageSize::scaled(imgNormal, kTopImageScale)));
    _pImgTop->setImage(imgNormal);

    const double captionHeight = kCaptionHeightRatio * size.height();
    _pLbBtnName = new QSLabel(QRectF(0, 0, size.width(), captionHeight));
    _pLbBtnName->setText(caption);
    _pLbBtnName->setTextColor(colorNormal);
    _pLbBtnName->setFont(_pLbBtnName->font().withSize(kCaptionFontRatio * captionHeight));
    _pLbBtnName->setTextAlignment(Qt::AlignHCenter);

    const double imageHeight = _pImgTop->bounds().height();
    // For a button 100 high and a scaled image 40 high, the caption strip is 30 and the container
    // 5 + 40 + 27 = 72. The image covers 0 to 40, and the caption, centred at 72 - 9 = 63, covers
    // 48 to 78, a little past the container's lower edge.
    const double containerHeight = 0.05 * size.height() + imageHeight + 0.9 * captionHeight;
    captionContainer_ = new platform::View(QRectF(0, 0, size.width(), containerHeight));
    // The container lies over the button, and the touches are meant for the button itself.
    captionContainer_->setUserInteractionEnabled(false);
    captionContainer_->setBackgroundColor(Qt::transparent);
    captionContainer_->addSubview(_pImgTop);
    captionContainer_->addSubview(_pLbBtnName);
    _pImgTop->setCenter(QPointF(size.width() / 2, imageHeight / 2));
    _pLbBtnName->setCenter(QPointF(size.width() / 2, containerHeight - 0.3 * captionHeight));
    captionContainer_->setCenter(QPointF(size.width() / 2, size.height() / 2));
    addSubview(captionContainer_);
}

void QSButton::setButton(const QString& caption, const QColor& colorNormal, const QColor& colorSelected,
                         const QString& imgNormalNamed, const QString& imgSelectedNamed) {
    // An empty name gives a null image without a lookup. For the selected image this means that
    // setSelected keeps the normal icon.
    const Image normal = imgNormalNamed.isEmpty() ? Image() : platform::BundleImages::named(imgNormalNamed);
    const Image selected = imgSelectedNamed.isEmpty() ? Image() : platform::BundleImages::named(imgSelectedNamed);
    setButton(caption, colorNormal, colorSelected, normal, selected);
}

void QSButton::setSelected(bool selected) {
    // The icon and the caption are built together with the container, so this one check covers all
    // three.
    if (captionContainer_) {
        if (!selected) {
            _pImgTop->setImage(_pImageTopNormal);
            _pLbBtnName->setTextColor(_pTextColorNormal);
        } else {
            // A null image or an invalid colour leaves that part as it is, so a button given only
            // a selected colour recolours its caption and keeps its icon.
            if (!_pImageTopSelected.isNull()) _pImgTop->setImage(_pImageTopSelected);
            if (_pTextColorSelected.isValid()) _pLbBtnName->setTextColor(_pTextColorSelected);
        }
    }
    if (_pLbBtnCenter) _pLbBtnCenter->setText(selected ? _pStrTextSelected : _pStrTextNormal);
    platform::Button::setSelected(selected);
}

void QSButton::setEnabled(bool enabled) {
    platform::Button::setEnabled(enabled);
    // Only the centre image is dimmed here; the centre text and the icon with its caption keep
    // their alpha.
    if (_pImgCenter) _pImgCenter->setAlpha(enabled ? 1.0 : kDisabledAlpha);
}

void QSButton::setCenterLayerAtOnce(const LayerTransform& transform) {
    if (!_pImgCenter) return;
    Animator::shared().performWithoutAnimation([&] { _pImgCenter->setLayerTransform(transform); });
}

void QSButton::animateCenterLayer(double duration, double delay, AnimationCurve curve, const LayerTransform& to,
                                  std::function<void()> then) {
    // Without a centre image the next step is dropped too, so a chain ends here.
    if (!_pImgCenter) return;
    // The steps passed in as "then" capture a bare this. The QPointer turns null when the button
    // is deleted, and the step is then not called.
    QPointer<QSButton> self(this);
    Animator::shared().animate(
        duration, delay, {curve, false}, [&] { _pImgCenter->setLayerTransform(to); },
        [self, then = std::move(then)](bool finished) {
            // An animation replaced by a newer one leaves the rest of its sequence undone.
            if (self && finished && then) then();
        });
}

// Half a turn about the vertical axis that ends with the face as drawn: a quarter turn to the
// edge, where the face is unseen, then from the other edge back to the front, so the picture is
// never left mirrored.
void QSButton::halfTurn(double delay, double quarterSeconds, AnimationCurve in, AnimationCurve out,
                        std::function<void()> atEdge, std::function<void()> then) {
    animateCenterLayer(quarterSeconds, delay, in, LayerTransform::rotation(M_PI / 2, Qt::YAxis),
                       [this, quarterSeconds, out, atEdge = std::move(atEdge), then = std::move(then)] {
                           // Runs while the picture stands edge-on, so an image put in here isn't
                           // seen changing.
                           if (atEdge) atEdge();
                           // The angle goes from 0 to 90 degrees, jumps to -90 and goes on to 0,
                           // so both quarters turn in the same sense.
                           setCenterLayerAtOnce(LayerTransform::rotation(-M_PI / 2, Qt::YAxis));
                           animateCenterLayer(quarterSeconds, 0, out, LayerTransform::identity(), then);
                       });
}

void QSButton::flipCenterImage(const Image& image, double delay, double scale) {
    if (!_pImgCenter) return;
    // Unlike flipCenterImage360, this flip does not reset the layer, so its first quarter starts
    // from the transform the image has at that moment.
    Animator::shared().removeAllAnimations(_pImgCenter);
    // The image changes 0.1 s after the delay, and finishFlip follows another 0.1 s later.
    halfTurn(
        delay, 0.1, AnimationCurve::Linear, AnimationCurve::Linear,
        [this, image, scale] { setImageView(_pImgCenter, image, frame(), scale); },
        [this, image, scale] { finishFlip(image, scale); });
}

void QSButton::finishFlip(const Image& image, double scale) {
    // The delegate is told before the check, so a different centre image that it sets in this call
    // is replaced by the one the flip was asked to show.
    if (_delegate) _delegate->buttonAnimationDidDone(this);
    if (_pImgCenter && !(_pImgCenter->image().pixels() == image.pixels())) {
        setImageView(_pImgCenter, image, frame(), scale);
    }
}

void QSButton::flipCenterImage360(const Image& image) {
    if (!_pImgCenter) return;
    Animator::shared().removeAllAnimations(_pImgCenter);
    setCenterLayerAtOnce(LayerTransform::identity());
    // Two half turns, the new image coming in between them.
    halfTurn(0, 0.1, AnimationCurve::EaseIn, AnimationCurve::Linear, {}, [this, image] {
        setImageView(_pImgCenter, image, frame(), kDefaultImageScale);
        halfTurn(0, 0.1, AnimationCurve::Linear, AnimationCurve::EaseOut, {}, {});
    });
}

void QSButton::flipCenterImageSelf() {
    setCenterLayerAtOnce(LayerTransform::identity());
    halfTurn(0.3, 0.1, AnimationCurve::EaseIn, AnimationCurve::EaseOut, {}, {});
}

// The angle is in radians and counts from the upright image, not from an earlier turn: two calls
// with M_PI / 2 both end at a quarter turn.
void QSButton::rotateButtonDuration(double seconds, double angle) {
    setCenterLayerAtOnce(LayerTransform::identity());
    animateCenterLayer(seconds, 0, AnimationCurve::EaseOut, LayerTransform::rotation(angle, Qt::ZAxis));
}

void QSButton::rotateButtonLeft() { rotateButtonDuration(0.3, M_PI); }

void QSButton::rotateButtonRight() { rotateButtonDuration(0.3, -M_PI); }

void QSButton::flipVerticalHalf() {
    setCenterLayerAtOnce(LayerTransform::identity());
    animateCenterLayer(0.3, 0, AnimationCurve::EaseOut, LayerTransform::rotation(M_PI, Qt::XAxis));
}

void QSButton::flipVerticalRemainHalf() {
    // There is no reset here, because this carries on from the 180 degrees where flipVerticalHalf
    // ends and goes to 360. It belongs after that call.
    animateCenterLayer(0.3, 0, AnimationCurve::EaseOut, LayerTransform::rotation(2 * M_PI, Qt::XAxis));
}

void QSButton::resetLayer() { setCenterLayerAtOnce(LayerTransform::identity()); }

void QSButton::animateScale(double duration, double delay, AnimationCurve curve, double scale) {
    // The scale replaces the button's transform. A button left at 1.2 by scaleTo shrinks to 0.8
    // when touched with the bounce on and comes back to 1.0, not to 1.2.
    Animator::shared().animate(duration, delay, {curve, false},
                               [&] { setTransform(QTransform::fromScale(scale, scale)); });
}

void QSButton::scaleTo(double scale) { animateScale(0.3, 0, AnimationCurve::EaseInOut, scale); }

void QSButton::touchesBegan(const platform::Touches& touches) {
    if (_bBounce) animateScale(0.2, 0, AnimationCurve::EaseIn, kBounceScale);
    platform::Button::touchesBegan(touches);
}

void QSButton::touchesEnded(const platform::Touches& touches) {
    // With _bBounceUp off, a release inside leaves the button at 0.8 until something else scales
    // it, while a release outside still restores it. The animation starts before the base class
    // handles the touch, so this method does nothing to the button after that.
    if (_bBounce && (_bBounceUp || endedOutside(this, touches))) animateScale(0.2, 0, AnimationCurve::EaseOut, 1.0);
    platform::Button::touchesEnded(touches);
}

void QSButton::touchesCancelled(const platform::Touches& touches) {
    platform::Button::touchesCancelled(touches);
    // Does not look at _bBounce, so a cancelled touch brings the button to full size even with the
    // bounce off.
    animateScale(0.1, 0.15, AnimationCurve::EaseIn, 1.0);
}
