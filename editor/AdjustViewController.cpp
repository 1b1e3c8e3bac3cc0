#include "editor/AdjustViewController.h"

#include <QtMath>

#include "editor/CropableView.h"
#include "engine/MXEditHistroy.h"
#include "engine/MXEditHistroyElement.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/Outlets.h"
#include "ui/QSButton.h"
#include "ui/QSLayoutClasses.h"

AdjustViewController::AdjustViewController(const QString& nibName, MXEditHistroy* history, CropableView* editImage)
    : QSSubToolbar(nibName, history, editImage) {
    registerQSLayoutClasses();
}

AdjustViewController::~AdjustViewController() {
    if (CropableView* dummy = _pDummyView) {
        dummy->setImage(platform::Image());
        dummy->set_pCropedimage(platform::Image());
        dummy->removeFromSuperview();
        delete dummy;
    }
}

void AdjustViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pBtnHorizontal", &_pBtnHorizontal);
    outlets.bind("_pBtnLeft", &_pBtnLeft);
    outlets.bind("_pBtnRight", &_pBtnRight);
    outlets.bind("_pBtnVertical", &_pBtnVertical);
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

void AdjustViewController::viewDidLoad() {
    if (!_pBtnHorizontal || !_pBtnLeft || !_pBtnRight || !_pBtnVertical || !_pEditImage) {
        MX_TRACE_FAILED();
        return;
    }
    initViews();
}

void AdjustViewController::initViews() {
    initButtons();
    _nFlipSign = 1;
    _nRotationSign = 1;
    _bIsAnimating = false;
    _pEditImage->setNeedsDisplay();
    _pDummyView = new CropableView(_pEditImage->frame());
    _pDummyView->setHidden(true);
    if (platform::View* host = _pEditImage->superview()) host->addSubview(_pDummyView);
}

void AdjustViewController::initButtons() {
    const bool pad = QSDeviceInfo::isPad();
    const struct {
        QSButton* button;
        int tag;
        const char* label;
        const char* phoneImage;
        const char* padImage;
    } buttons[] = {
        {_pBtnRight, TagRight, "RIGHT", "icon_adjust_right.png", "icon_adjust_right_pad.png"},
        {_pBtnLeft, TagLeft, "LEFT", "icon_adjust_left.png", "icon_adjust_left_pad.png"},
        {_pBtnVertical, TagFlipVertical, "FLIP V", "icon_adjust_fv.png", "icon_adjust_v_pad.png"},
        {_pBtnHorizontal, TagFlipHorizontal, "FLIP H", "icon_adjust_fh.png", "icon_adjust_h_pad.png"},
    };
    for (const auto& b : buttons) {
        b.button->setTag(b.tag);
        b.button->setButton(QString::fromLatin1(b.label), Qt::white, QColor(),
                            QString::fromLatin1(pad ? b.padImage : b.phoneImage), QString());
    }
}

QSButton* AdjustViewController::buttonForTag(int tag) const {
    switch (tag) {
        case TagRight: return _pBtnRight;
        case TagLeft: return _pBtnLeft;
        case TagFlipVertical: return _pBtnVertical;
        case TagFlipHorizontal: return _pBtnHorizontal;
        default: return nullptr;
    }
}

void AdjustViewController::btnClicked(platform::Control* sender) {
    // Taps during a step are dropped, since the signs and the transform change only when it
    // completes.
    if (!sender || _bIsAnimating) return;
    adjustImage(sender->tag(), true);
}

void AdjustViewController::adjustImage(int tag, bool animated) {
    if (!animated || !_pDummyView || !_pEditImage) return;
    _pEditImage->setHidden(true);
    setDummyCropView();
    _pDummyView->setHidden(false);
    _bIsAnimating = true;
    QPointer<AdjustViewController> self(this);
    platform::Animator::shared().animate(
        kStepDuration, 0, {platform::AnimationCurve::EaseOut, false},
        [this, tag] { showAnimation(_pDummyView, tag); },
        [self, tag](bool finished) {
            if (!self) return;
            // The transform changes while the picture is still hidden, so it reappears already
            // turned. An interrupted animation adds no step, yet the views and the flag are
            // restored.
            if (finished) self->setAdjustValue(tag);
            if (self->_pEditImage) self->_pEditImage->setHidden(false);
            if (self->_pDummyView) self->_pDummyView->setHidden(true);
            self->_bIsAnimating = false;
        });
}

// Copied afresh for each step, as the image, crop or border may have changed since. The refresh
// comes last, once image and rectangle are both in place.
void AdjustViewController::setDummyCropView() {
    if (!_pDummyView || !_pEditImage) return;
    _pDummyView->setImage(_pEditImage->image());
    _pDummyView->set_oCropRect(_pEditImage->_oCropRect());
    _pDummyView->set_pCropedimage(_pEditImage->_pCropedimage());
    _pDummyView->setBorderColor(_pEditImage->borderColor());
    _pDummyView->setBorderWidth(_pEditImage->borderWidth());
    _pDummyView->refreshCropImage();
}

void AdjustViewController::showAnimation(platform::View* view, int tag) {
    if (!view) return;
    const platform::LayerTransform current = view->layerTransform();
    // The axes belong to the turned layer: after one quarter turn its X axis stands upright on the
    // screen, so the mirrors trade axes. After RIGHT, _nRotationSign is -1 and FLIP V turns about
    // X instead of Y; a second RIGHT makes it 1 and brings Y back.
    const Qt::Axis flipAxisV = _nRotationSign >= 1 ? Qt::YAxis : Qt::XAxis;
    const Qt::Axis flipAxisH = _nRotationSign >= 1 ? Qt::XAxis : Qt::YAxis;
    switch (tag) {
        case TagRight: view->setLayerTransform(current.rotated(_nFlipSign * M_PI_2, Qt::ZAxis)); break;
        case TagLeft: view->setLayerTransform(current.rotated(-_nFlipSign * M_PI_2, Qt::ZAxis)); break;
        case TagFlipVertical: view->setLayerTransform(current.rotated(M_PI, flipAxisV)); break;
        case TagFlipHorizontal: view->setLayerTransform(current.rotated(M_PI, flipAxisH)); break;
        default: MX_TRACE_FAILED(); break;
    }
}

void AdjustViewController::setAdjustValue(int tag) {
    if (!_pEditImage) return;
    const QTransform current = _pEditImage->transform();
    // Each step acts in the picture's own axes before the steps already taken; the matrices
    // are exact so that steps that cancel out give the identity again.
    switch (tag) {
        case TagRight:
            _pEditImage->setTransform(MXEditHistroyElement::rightTurn() * current);
            _nRotationSign = -_nRotationSign;
            break;
        case TagLeft:
            _pEditImage->setTransform(MXEditHistroyElement::leftTurn() * current);
            _nRotationSign = -_nRotationSign;
            break;
        case TagFlipVertical:
            _nFlipSign = -_nFlipSign;
            // FLIP V mirrors left and right on screen. After an odd number of quarter turns that
            // is top and bottom in the picture's own axes, hence the other matrix.
            _pEditImage->setTransform((_nRotationSign == 1 ? MXEditHistroyElement::mirrorLeftRight()
                                                           : MXEditHistroyElement::mirrorTopBottom()) *
                                      current);
            break;
        case TagFlipHorizontal:
            _nFlipSign = -_nFlipSign;
            _pEditImage->setTransform((_nRotationSign == 1 ? MXEditHistroyElement::mirrorTopBottom()
                                                           : MXEditHistroyElement::mirrorLeftRight()) *
                                      current);
            break;
        default:
            MX_TRACE_FAILED();
            break;
    }
}

// The frame is copied only here and at creation, so this has to run after the picture view is laid
// out anew, or the next step plays in the old place.
void AdjustViewController::onResultViewAdjustFinished() {
    if (_pDummyView && _pEditImage) _pDummyView->setFrame(_pEditImage->frame());
}

void AdjustViewController::doProcess() {
    if (!_pEditImage || !_pHistory) return;
    // All three are read first, because the lines below overwrite them and the crop has to be
    // mapped with the old size and turn.
    const platform::Image picture = _pEditImage->image();
    const QTransform turn = _pEditImage->transform();
    const QRectF crop = _pEditImage->_oCropRect();
    const platform::Image turned = MXEditHistroy::renderThrough(picture, turn);
    _pHistory->pushEditElement(MXEditHistroyElement(turn));
    // A rectangle of no size means no crop, wherever the turn would take its corner.
    const QRectF moved = crop.isEmpty() ? crop : MXEditHistroyElement::mapCropRect(crop, picture.size(), turn);
    // Clearing the transform can change the frame, so it is saved and put back to keep the turned
    // picture where it was.
    const QRectF kept = _pEditImage->frame();
    _pEditImage->setTransform(QTransform());
    _pEditImage->setFrame(kept);
    _pEditImage->setImage(turned);
    _pEditImage->setCropRect(moved);
}
