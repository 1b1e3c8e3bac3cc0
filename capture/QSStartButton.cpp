/*
 * Builds the button's icon and caption once the interface file is loaded, then switches their look
 * as the home screen changes view. The caller sets a state before the view change starts and
 * reports its end through changeViewAnimationDone, which decides by the current and the previous
 * state together whether the icon disappears. Both methods therefore depend on the state pair that
 * setButtonState records.
 */
#include "capture/QSStartButton.h"

#include "capture/HomeButtonColors.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSImageSize.h"
#include "ui/QSLabel.h"

using platform::BundleImages;
using platform::Image;

QSStartButton::QSStartButton(const QRectF& frame) : QSShadeButton(frame, SkipInitialize::Yes) {}

void QSStartButton::awakeFromLayout() {
    QSShadeButton::awakeFromLayout();
    // The container view doubles as the mark that the content exists, so a second awakening adds
    // no second icon or caption.
    if (!_pAnimView) initialize();
}

void QSStartButton::initialize() {
    setAdjustsImageWhenHighlighted(false);
    setBounce(true);
    _eCurState = _ePrvState = StateMain;
    const double w = bounds().width();
    const double h = bounds().height();

    _pAnimView = new platform::View(QRectF(0, 0, w, h));
    _pAnimView->setUserInteractionEnabled(false);
    addSubview(_pAnimView);

    const bool pad = QSDeviceInfo::isPad();
    const Image icon = BundleImages::named(pad ? "icon_shoot_violet_pad.png" : "icon_shoot.png");
    _szOriginIcon = QSImageSize::scaled(icon, pad ? 0.5 : 0.33);
    _fMargin = 5;
    _pImgShoot = new platform::ImageView(QRectF(QPointF(0, 0), _szOriginIcon));
    _pImgShoot->setImage(icon);
    _pAnimView->addSubview(_pImgShoot);

    _pLbStart = new QSLabel(QRectF(0, 0, 1.1 * _szOriginIcon.width(), _szOriginIcon.height()));
    _pLbStart->setBackgroundColor(Qt::transparent);
    _pLbStart->setText("START");
    _pLbStart->setTextColor(HomeButtonColors::violet());
    _pLbStart->setTextAlignment(Qt::AlignHCenter);
    _pLbStart->setFont(_pLbStart->font().withSize(pad ? 40 : 28));
    // The box follows the icon, but the caption's face here is wider than the narrow display
    // face it was drawn for: widen the box to the text so that no letter is cut off.
    const double textWidth = QSLabel::sizeOfString(_pLbStart->text(), _pLbStart->font()).width();
    if (textWidth > _pLbStart->bounds().width())
        _pLbStart->setBounds(QRectF(0, 0, textWidth, _pLbStart->bounds().height()));
    _pAnimView->addSubview(_pLbStart);

    // Icon and caption sit back to back around the middle, each moved off it by half its own
    // height plus the margin. With a margin of 5 the gap between them is 10 points.
    _ptMainImgCamera = QPointF(w / 2, h / 2 - _szOriginIcon.height() / 2 - _fMargin);
    _ptMainLbStart = QPointF(w / 2, h / 2 + _pLbStart->bounds().height() / 2 + _fMargin);
    _pImgShoot->setCenter(_ptMainImgCamera);
    _pLbStart->setCenter(_ptMainLbStart);

    // A press released inside stays shrunk: the home screen changes view right after.
    setBounceUp(false);
}

void QSStartButton::setButtonState(int state) {
    // The pair is recorded before any check, so it changes even when the views are not built yet
    // or the state is unknown. Setting the same state twice makes both members equal.
    _ePrvState = _eCurState;
    _eCurState = state;
    if (!_pAnimView) {
        MX_TRACE_FAILED();
        return;
    }
    switch (state) {
    case StateMain:
        // Undoes what the other two states change: the hidden icon, the faded caption and both
        // scales.
        if (superview()) superview()->bringSubviewToFront(this);
        _pImgShoot->setHidden(false);
        _pLbStart->setAlpha(1.0);
        setTransform(QTransform());
        _pImgShoot->setTransform(QTransform());
        break;
    case StateCamera:
        // The shrink applies when coming from the main state; from StateIconHidden the look stays
        // as it is.
        if (_ePrvState != StateMain) break;
        _pLbStart->setAlpha(0);
        setTransform(QTransform::fromScale(kCameraScale, kCameraScale));
        // QTransform applies the last call first, so the drop of 15 is enlarged by 1.5 to 22.5 and
        // then reduced by the button's own scale to about 8.2 points. The icon ends at about 0.55
        // of its size.
        _pImgShoot->setTransform(
            QTransform().scale(kCameraIconScale, kCameraIconScale).translate(0, kCameraIconDrop));
        break;
    case StateIconHidden: _pImgShoot->setHidden(true); break;
    default: MX_TRACE_FAILED(); break;
    }
}

void QSStartButton::changeViewAnimationDone() {
    switch (_eCurState) {
    case StateCamera:
        // The icon goes after the animation, not at its start, so that it stays visible while the
        // button shrinks.
        if (_ePrvState == StateMain) _pImgShoot->setHidden(true);
        break;
    case StateMain:
    case StateIconHidden: break;
    default: MX_TRACE_FAILED(); break;
    }
}
