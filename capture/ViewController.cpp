/*
 * Runs a screen with two states, 0 for the main view and 1 for the camera, by sliding both views
 * vertically and giving shared buttons new roles. Loading builds the capture view, side panels and
 * drafts helper, then records the button positions that state changes return to. Taps arrive in
 * btnClicked, which acts on the button's current tag, so tags are part of the state. The capture
 * view reports back through the cameraView calls, and finished shots or opened drafts are pushed
 * on as a MakeViewController.
 */
#include "capture/ViewController.h"

#include "capture/CameraView.h"
#include "capture/CaptureLayoutClasses.h"
#include "capture/HomeDrafts.h"
#include "capture/HomeSidePanels.h"
#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/MakeViewController.h"
#include "capture/QSStartButton.h"
#include "capture/QSWaterDropButton.h"
#include "engine/MXCore.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/MakerPages.h"
#include "guides/Tutorial_GuideViewController.h"
#include "guides/WhatsNewView.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/View.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSTransitionController.h"

namespace {
const QColor kMoreCaptionColor = QColor::fromRgbF(0.976, 0.675, 0.016, 1.0);
constexpr double kFlipDelay = 0.3;
constexpr double kIconScale = 0.33;
}  // namespace

ViewController::ViewController(const QString& layoutName) : platform::ViewController(layoutName) {
    registerCaptureLayoutClasses();
}

ViewController::~ViewController() {
    // The capture view goes with the view tree; it must not report to a screen being torn down.
    if (_pCameraView) _pCameraView->setDelegate(nullptr);
}

void ViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pMainView", &_pMainView);
    outlets.bind("_pMainBottomView", &_pMainBottomView);
    outlets.bind("_pBackView", &_pBackView);
    outlets.bind("_pBtnStart", &_pBtnStart);
    outlets.bind("_pBtnShot", &_pBtnShot);
    outlets.bind("_pBtnRight", &_pBtnRight);
    outlets.bind("_pBtnLeft", &_pBtnLeft);
    outlets.bind("_pBtnLoadDraft", &_pBtnLoadDraft);
    outlets.bind("_pBtnFb", &_pBtnFb);
    outlets.bind("_pBtnInsta", &_pBtnInsta);
    outlets.bind("_pBtnMore", &_pBtnMore);
    outlets.bind("_pViewCoundDown", &_pViewCoundDown);
    outlets.bind("_pLbCntDown", &_pLbCntDown);
    outlets.bind("_pViewTankenCount", &_pViewTankenCount);
    outlets.bind("_pLbTakenCnt", &_pLbTakenCnt);
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

// Setup and state changes use these seven without a null check, so a layout lacking one stops
// viewDidLoad before anything is built. Outlets left out here need a check wherever they are
// dereferenced.
bool ViewController::hasMainOutlets() const {
    return _pMainView && _pMainBottomView && _pBtnStart && _pBtnShot && _pBtnRight && _pBtnLeft && _pBtnLoadDraft;
}

void ViewController::viewDidLoad() {
    if (!hasMainOutlets()) {
        MX_TRACE_FAILED();
        return;
    }
    initViews();
    // Must follow initViews: it reads button centres that initViews may have shifted and passes an
    // offset to the side panels created there.
    initValues();
}

void ViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    QSGoogleAnlaytics::trackCurrentView(QStringLiteral("ViewController"));
    // In its container by now, so its side panels open by dragging before any was shown.
    if (sidePanels_) sidePanels_->attach();
    MXCore::sharedInstance().reset();
    // The loaded-photo flag stays: the home screen also comes back from the import screens,
    // and the editor of this picture has yet to read it. The picture's end clears it.
}

void ViewController::initViews() {
    // Height of the strip of the main view that stays visible at the bottom of the window in the
    // camera state. The capture view's height and the corner buttons' centres are derived from it,
    // so it has to be set before preLoadCameraView.
    _fHeightShotBase = QSDeviceInfo::isIphone5() ? 96 : 86;
    if (navigationController()) navigationController()->setNavigationBarHidden(true);
    const QRectF winFrame = QSDeviceInfo::sharedInstance().getWinFrame();
    view()->setFrame(winFrame);
    _pMainView->setFrame(winFrame);
    if (_pBackView) _pBackView->setFrame(winFrame);
    if (_pBackView && _pViewCoundDown) _pViewCoundDown->setCenter(_pBackView->bounds().center());
    _fWinSizeHeight = _pMainView->bounds().height();
    MX_TRACE("[%f]", _pMainBottomView->bounds().height());
    if (!QSDeviceInfo::isPad()) {
        _pBtnStart->setCenter(_pBtnStart->center() + QPointF(0, 10));
        _pBtnLoadDraft->setCenter(_pBtnLoadDraft->center() + QPointF(0, 5));
    }
    const double bottomHeight = _pMainBottomView->bounds().height();
    _pMainBottomView->setCenter(QPointF(_pMainBottomView->center().x(), _fWinSizeHeight - bottomHeight / 2));
    if (_pBtnMore) _pBtnMore->setText("MORE", QString(), kMoreCaptionColor, 0.5);
    addMoreAppsArrow();
    // Built after addMoreAppsArrow, which creates the arrow handed over here.
    sidePanels_ = std::make_unique<HomeSidePanels>(this, HomeSidePanels::Buttons{_pBtnRight, _pBtnMoreDownArrow});
    sidePanels_->setDragGate([this](const platform::View* touched) { return opensPanelsByDrag(touched); });
    sidePanels_->attach();
    // The start button stands in for the shutter during the slide; the shutter itself appears only
    // in changeToCameraTransactionDidDone.
    _pBtnShot->setHidden(true);
    preLoadCameraView();
    drafts_ = new HomeDrafts(this, _pBtnLoadDraft, {_pMainView, {_pBackView, _pBtnShot, _pBtnStart}},
                             [this](const QString& folder, const QList<QByteArray>& masks) {
                                 changeToMakeViewController(MakeViewTypeDraft, folder, &masks);
                             });
    _pBtnLoadDraft->setDelegate(drafts_);
    showLaunchGuides();
}

void ViewController::showLaunchGuides() {
    const MXProperty& property = MXProperty::sharedInstance();
    // A first start gets both the news and the movie guide, while an update gets the news alone.
    if (property.isFirstStart() || property.isUpdated()) showWhatsNew();
    if (!property.isFirstStart()) return;
    // Presenting needs the screen in its window, which it joins once loaded.
    QPointer<ViewController> self(this);
    platform::MainQueue::post([self] {
        if (self) self->showMovieGuideEmbed();
    });
}

void ViewController::preLoadCameraView() {
    _pCameraView = CameraView::loadFromLayout();
    if (!_pCameraView) {
        MX_TRACE_FAILED();
        return;
    }
    view()->addSubview(_pCameraView);
    const QSizeF size = view()->bounds().size();
    // The capture view fills the window above the strip, less one point: a window of 800 with a
    // strip of 86 gives 713. It is parked at y -713, wholly above the window, until
    // placeCameraView brings it down.
    const double height = size.height() - _fHeightShotBase - 1;
    _pCameraView->setFrame(QRectF(0, -height, size.width(), height));
    _pCameraView->setDelegate(this);
    _pCameraView->setParentController(this);
    // The hook reads loadPhotoButton_ when it is called, not now, so it passes the button of the
    // moment although showLoadPhotoButton replaces it on each entry to the camera.
    _pCameraView->setPhotoImportHook([this](CameraView* camera, const platform::Image& overlay) {
        photoImport_.present(this, camera, overlay, loadPhotoButton_);
    });
    _pCameraView->initCamera();
    _pCameraView->setTimerShotBackView(_pBackView);
    _pCameraView->setTimerCnt(_pLbCntDown);
    if (_pBackView) {
        // The countdown only shows; touches go through to the shutter.
        _pBackView->setUserInteractionEnabled(false);
        if (!QSDeviceInfo::isPad()) {
            // Phones: the backdrop lies over the capture view and travels with it.
            _pBackView->setFrame(_pCameraView->frame());
            // The backdrop has just taken the capture view's size, so the countdown is centred
            // again in the new bounds.
            if (_pViewCoundDown) _pViewCoundDown->setCenter(_pBackView->bounds().center());
            view()->insertSubviewAbove(_pBackView, _pCameraView);
        }
    }
    // Adding the capture view put it on top, so the main view is raised above it again. On tablets
    // the backdrop then goes above the main view as well, which works because its touches are
    // switched off.
    view()->bringSubviewToFront(_pMainView);
    if (QSDeviceInfo::isPad()) {
        if (_pLbTakenCnt) _pCameraView->set_pLbTakenNum(_pLbTakenCnt);
        if (_pBackView) view()->bringSubviewToFront(_pBackView);
        _pBtnShot->superview()->bringSubviewToFront(_pBtnShot);
        _pBtnStart->superview()->bringSubviewToFront(_pBtnStart);
    }
}

// Moves the capture view to a new centre and, on phones, the countdown backdrop by the same
// distance. The shift must be taken before setCenter: going from -356.5 to 356.5 moves both by
// 713. Setting the capture view's centre elsewhere would leave the backdrop behind.
void ViewController::placeCameraView(double centerY) {
    if (!_pCameraView) return;
    const double shift = centerY - _pCameraView->center().y();
    _pCameraView->setCenter(QPointF(_pCameraView->center().x(), centerY));
    if (_pBackView && !QSDeviceInfo::isPad()) _pBackView->setCenter(_pBackView->center() + QPointF(0, shift));
}

void ViewController::addMoreAppsArrow() {
    if (!_pBtnMore) return;
    const QSizeF arrow(16, 11);
    _pBtnMoreDownArrow = new QSButton(QRectF(QPointF(0, 0), arrow));
    _pBtnMoreDownArrow->setUserInteractionEnabled(false);
    _pBtnMoreDownArrow->setCenterImageName("btn_more_arrow.png", kIconScale);
    // For a MORE button 60 high the centre lands at 46, so the arrow, 11 high, spans 40.5 to 51.5.
    _pBtnMoreDownArrow->setCenter(QPointF(_pBtnMore->bounds().width() / 2,
                                          _pBtnMore->bounds().height() - arrow.height() - 3));
    _pBtnMore->addSubview(_pBtnMoreDownArrow);
}

// On phones the news goes inside the main view and slides with it; on tablets it goes on the
// screen's root view. opensPanelsByDrag relies on finding it among the parents of a touched view.
void ViewController::showWhatsNew() {
    WhatsNewView* news = WhatsNewView::loadFromLayout();
    if (!news) {
        MX_TRACE_FAILED();
        return;
    }
    (QSDeviceInfo::isPad() ? view() : _pMainView)->addSubview(news);
}

void ViewController::initValues() {
    _fSideViewOffset = _pBtnLeft->frame().right() + 6;
    sidePanels_->setSettingOffset(_fSideViewOffset);
    // Both resting places of the start button are recorded before any state change moves it, and
    // setButtonState returns to them. On phones the camera place is the middle of the strip, y 43
    // for a height of 86.
    _offsetBtnStartMain = _pBtnStart->center();
    _offsetBtnStartCamera = QSDeviceInfo::isPad() ? _pBtnShot->center() : QPointF(132, _fHeightShotBase / 2);
    resetValues();
}

// Sets the main state's starting roles. btnClicked knows buttons only by these tags, so a new
// button needs one here and a case there; the two corner buttons are tagged anew on each state
// change.
void ViewController::resetValues() {
    _eCurState = 0;
    _pBtnStart->setTag(TagStart);
    _pBtnShot->setTag(TagShot);
    _pBtnRight->setTag(TagSetting);
    _pBtnLeft->setTag(TagMore);
    if (_pBtnMore) _pBtnMore->setTag(TagMoreApps);
    if (_pBtnFb) _pBtnFb->setTag(TagTutorial);
    if (_pBtnInsta) _pBtnInsta->setTag(TagInstagram);
    _pBtnLoadDraft->setTag(TagLoadDraft);
    if (QSDeviceInfo::isPad()) {
        _pBtnRight->setCenterImageName("icon_setting_pad.png");
        _pBtnLeft->setCenterImageName("icon_menu_pad.png");
    } else {
        _pBtnRight->setCenterImageName("btn_setting.png", kIconScale);
        _pBtnLeft->setCenterImageName("btn_more.png", kIconScale);
    }
}

void ViewController::transitionViewTo(int state, bool animated) {
    // Recorded before the slide starts, so opensPanelsByDrag refuses drags as soon as the camera
    // is asked for, not only once it is in place.
    _eCurState = state;
    if (state == 1) {
        changeToCameraView(animated);
    } else if (state == 0) {
        changeToMainView(animated);
    } else {
        MX_TRACE_FAILED();
    }
}

// The camera works on its own thread, so starting and stopping it from here keeps them in
// the order asked for without holding up the slide.
void ViewController::changeToCameraView(bool animated) {
    if (_pCameraView) _pCameraView->startCamera();
    auto changes = [this] {
        setButtonState(1);
        // Leaves only the strip showing: with a window and main view 800 high and a strip of 86
        // the centre becomes 1114, so the top edge stands at 714, one point below the capture
        // view's lower edge.
        _pMainView->setCenter(QPointF(_pMainView->center().x(), _fWinSizeHeight + _pMainView->bounds().height() / 2 - _fHeightShotBase));
        if (_pCameraView) placeCameraView(_pCameraView->bounds().height() / 2);
        if (QSDeviceInfo::isPad() && _pViewTankenCount) _pViewTankenCount->setHidden(false);
    };
    runStateChange(animated, platform::AnimationCurve::EaseIn, changes, &ViewController::changeToCameraTransactionDidDone);
}

// Applies a state change and then its finishing step. Without animation both are done when the
// call returns, which childViewDismissed depends on; with animation the finishing step comes later
// and is skipped if the screen has been destroyed by then.
void ViewController::runStateChange(bool animated, platform::AnimationCurve curve, const std::function<void()>& changes,
                                    void (ViewController::*done)()) {
    if (!animated) {
        changes();
        (this->*done)();
        return;
    }
    QPointer<ViewController> self(this);
    platform::Animator::shared().animate(kStateChangeSeconds, 0, {curve, false}, changes, [self, done](bool) {
        if (self) (self.data()->*done)();
    });
}

// Swaps the start button, which has travelled to the shutter's place, for the real shutter at the
// same centre. The load button comes last because its start and target are computed from the
// shutter's frame.
void ViewController::changeToCameraTransactionDidDone() {
    _pBtnShot->setCenter(_offsetBtnStartCamera);
    _pBtnShot->setHidden(false);
    _pBtnStart->changeViewAnimationDone();
    _pBtnStart->setHidden(true);
    showLoadPhotoButton();
}

void ViewController::changeToMainView(bool animated) {
    if (_pCameraView) _pCameraView->stopCamera();
    auto changes = [this] {
        _pMainView->setCenter(QPointF(_pMainView->center().x(), view()->bounds().height() / 2));
        if (_pCameraView) placeCameraView(-_pCameraView->bounds().height() / 2);
        if (QSDeviceInfo::isPad() && _pViewTankenCount) _pViewTankenCount->setHidden(true);
        // The swap back is part of the changes rather than the finishing step, so the start
        // button, not the shutter, is the one seen travelling home.
        setButtonState(0);
    };
    runStateChange(animated, platform::AnimationCurve::EaseOut, changes, &ViewController::changeToMainTransactionDidDone);
}

void ViewController::changeToMainTransactionDidDone() { _pBtnStart->changeViewAnimationDone(); }

void ViewController::flipCenter(QSButton* button, const QString& imageName, double delay) {
    button->flipCenterImage(platform::BundleImages::named(imageName), delay, kIconScale);
}

// Tag, image and position belong together, since the same button serves both states. The tag
// changes at once while the flip is asked for with a delay of 0.3 s, so a tap in between already
// gets the new role.
void ViewController::setCornerButton(QSButton* button, const CornerFace& face) {
    button->setTag(face.tag);
    flipCenter(button, face.imageName, kFlipDelay);
    button->setCenter(QPointF(button->center().x(), face.centerY));
}

void ViewController::setCornerButtons(const CornerFace& right, const CornerFace& left) {
    setCornerButton(_pBtnRight, right);
    setCornerButton(_pBtnLeft, left);
}

void ViewController::setButtonState(int state) {
    if (state == 1) {
        _pBtnStart->setButtonState(1);
        setCornerButtons({TagDone, "btn_circle_red_check.png", _fHeightShotBase / 2},
                         {TagTimerOn, "btn_timer.png", _fHeightShotBase / 2});
        _pBtnStart->setCenter(_offsetBtnStartCamera);
        // In the camera state this is the done button, which stays off until
        // cameraViewNextButtonEnable reports that there is something to continue with. The main
        // state turns it on again as settings.
        _pBtnRight->setEnabled(false);
        return;
    }
    _pBtnShot->setHidden(true);
    _pBtnStart->setHidden(false);
    _pBtnStart->setButtonState(0);
    // Half the height plus 10 puts the top edge at 10: a button 44 high gets its centre at 32.
    setCornerButtons({TagSetting, "btn_setting.png", _pBtnRight->bounds().height() / 2 + 10},
                     {TagMore, "btn_more.png", _pBtnLeft->bounds().height() / 2 + 10});
    _pBtnStart->setCenter(_offsetBtnStartMain);
    _pBtnRight->setEnabled(true);
    removeLoadPhotoButton();
}

// The member is cleared at once although deletion waits for the event loop, so a second call does
// nothing and later code cannot reach the old button.
void ViewController::removeLoadPhotoButton() {
    if (!loadPhotoButton_) return;
    loadPhotoButton_->removeFromSuperview();
    loadPhotoButton_->deleteLater();
    loadPhotoButton_ = nullptr;
}

void ViewController::showLoadPhotoButton() {
    MX_TRACE("%s", __func__);
    // Entering the camera again must not leave an earlier button beneath the new one.
    removeLoadPhotoButton();
    const bool pad = QSDeviceInfo::isPad();
    const QSizeF size = pad ? QSizeF(54, 54) : QSizeF(49, 32);
    auto* drop = new QSWaterDropButton(QRectF(QPointF(0, 0), size), pad);
    drop->setBackgroundColor(Qt::transparent);
    drop->setButtonColor(kDropColor);
    const QRectF shot = _pBtnShot->frame();
    const QPointF shotCenter = _pBtnShot->center();
    // The drop starts hidden behind the shutter: on tablets the centres match, on phones the right
    // edges do. Inserting it below the shutter makes it seem to come out from behind.
    drop->setCenter(pad ? shotCenter : QPointF(shot.right() - size.width() / 2, shotCenter.y()));
    _pBtnShot->superview()->insertSubviewBelow(drop, _pBtnShot);
    // The 15 is the overlap kept with the shutter at the target. On a tablet, a shutter 80 high
    // centred at y 100 ends at 140; the target is 100 + 40 + 27 - 15 = 152, so a drop 54 high
    // centred there begins at 125.
    const QPointF target = pad ? QPointF(shotCenter.x(), shotCenter.y() + shot.height() / 2 + size.height() / 2 - 15)
                               : QPointF(shotCenter.x() + shot.width() / 2 + size.width() / 2 - 15, shotCenter.y());
    drop->startWaterDrop(target, kDropSeconds);
    // Read after startWaterDrop, so it holds the centre the button has once the drop is under way.
    // hideLoadPhotoButton records it afresh before moving the button.
    _ptBtnLoadPhoto = drop->center();
    drop->addAction(platform::TouchUpInside, [this](platform::Control*) {
        if (_pCameraView) _pCameraView->btnLoadPhoto();
    });
    loadPhotoButton_ = drop;
}

void ViewController::hideLoadPhotoButton() {
    // Saved before the button is sent into the shutter, because showLoadPhotoButtonAgain needs
    // this place to bring it back.
    _ptBtnLoadPhoto = loadPhotoButton_ ? loadPhotoButton_->center() : QPointF();
    if (!loadPhotoButton_) return;
    QPointer<QSWaterDropButton> drop(loadPhotoButton_);
    const QPointF into = _pBtnShot->center();
    platform::Animator::shared().animate(kDropHideSeconds, [drop, into] {
        drop->setCenter(into);
        drop->setAlpha(0);
    }, [drop](bool) {
        // A timer switched off meanwhile has brought it back.
        if (drop && drop->alpha() == 0) drop->setHidden(true);
    });
}

void ViewController::showLoadPhotoButtonAgain() {
    if (!loadPhotoButton_) return;
    QPointer<QSWaterDropButton> drop(loadPhotoButton_);
    // Made transparent before it is unhidden, so the fade starts from nothing and the button does
    // not flash at full strength, even if the hiding had not finished.
    drop->setAlpha(0);
    drop->setHidden(false);
    const QPointF rest = _ptBtnLoadPhoto;
    platform::Animator::shared().animate(kDropHideSeconds, [drop, rest] {
        drop->setAlpha(1);
        drop->setCenter(rest);
    });
}

// The tag picks the action, not the button itself: the right corner button means settings in the
// main state and done in the camera state, and the left one means more or the timer. Changing a
// tag therefore changes what the next tap does.
void ViewController::btnClicked(platform::Control* sender) {
    switch (sender->tag()) {
    case TagStart: transitionViewTo(1, true); break;
    case TagShot:
        if (_pCameraView) _pCameraView->btnListner(CameraView::TagShutter);
        break;
    case TagDone:
        if (_pCameraView) _pCameraView->btnListner(CameraView::TagDone);
        break;
    case TagTimerOn:
        if (_pCameraView) {
            _pCameraView->pointTimerPadAt(_pBtnLeft);
            _pCameraView->btnListner(CameraView::TagTimerOn);
        }
        // One button switches the timer both ways: this tag sends the next tap to the TagTimerOff
        // case, which sets TagTimerOn again.
        _pBtnLeft->setTag(TagTimerOff);
        hideLoadPhotoButton();
        break;
    case TagTimerOff:
        if (_pCameraView) _pCameraView->btnListner(CameraView::TagTimerOff);
        _pBtnLeft->setTag(TagTimerOn);
        showLoadPhotoButtonAgain();
        break;
    case TagMore: btnMoreClicked(); break;
    case TagSetting: btnSettingClicked(); break;
    case TagMoreApps: btnMoreAppClicked(); break;
    case TagLoadDraft: break;  // the button tells its delegate when it has grown
    case TagTutorial: openTutorial(); break;
    case TagInstagram: goInstagram(); break;
    default: MX_TRACE_FAILED(); break;
    }
}

// Modes 0 to 4 become shutter looks 1 to 5, since look 0 is the one cameraViewGoToHome sets. Only
// modes 0 and 1 change the left button's image; modes 2 to 4 keep whatever it shows.
void ViewController::cameraViewChangeMode(int mode) {
    if (mode < 0 || mode > 4) {
        MX_TRACE_FAILED();
        return;
    }
    _pBtnShot->setShotButton(mode + 1);
    if (mode == 0) flipCenter(_pBtnLeft, "btn_timer.png", 0);
    if (mode == 1) flipCenter(_pBtnLeft, "btn_shoot_small.png", 0);
}

void ViewController::cameraViewNextButtonEnable() {
    QPointer<ViewController> self(this);
    // Views may be touched only on the main thread, so the change is posted there. The screen can
    // be gone by the time it runs, hence the check.
    platform::MainQueue::post([self] {
        if (self) self->_pBtnRight->setEnabled(true);
    });
}

void ViewController::cameraViewShotDone(const QString& folder) { changeToMakeViewController(MakeViewTypeInstance, folder, nullptr); }

void ViewController::cameraViewGoToHome() {
    MXProperty::sharedInstance().reset();
    _pBtnShot->setShotButton(0);
    transitionViewTo(0, true);
}

void ViewController::childViewDismissed(bool goHome) {
    if (goHome) {
        MXProperty::sharedInstance().reset();
        // Without animation the whole change is complete on return, so the camera has been asked
        // to stop before resetCamera is called.
        transitionViewTo(0, false);
        if (_pCameraView) _pCameraView->resetCamera();
        return;
    }
    // The change to the camera state starts the camera itself: one start, not two.
    if (_eCurState == 0) {
        // State 0 means the child was opened from the main state, as a draft can be; going back
        // from it leads to the camera rather than home.
        transitionViewTo(1, false);
    } else if (_pCameraView) {
        _pCameraView->startCamera();
    }
}

void ViewController::changeToMakeViewController(int type, const QString& dirPath, const QList<QByteArray>* masks) {
    // The screen keeps its own copy of the masks, because the table passed on holds bare pointers
    // into them and the caller's list may not last. The next call replaces the buffers, so
    // pointers handed out earlier are not to be used after that.
    draftMasks_ = masks ? *masks : QList<QByteArray>();
    draftMaskPointers_.assign(kDraftSlots, nullptr);
    for (int i = 0; i < draftMasks_.size() && i < kDraftSlots; ++i) {
        // Empty masks leave their slot null and entries past kDraftSlots are ignored. With three
        // or more slots, a list of A, empty, C fills slots 0 and 2 and leaves slot 1 null. The
        // non-const data() gives each array a buffer of its own, so writing through the pointer
        // does not reach the caller's copy.
        if (!draftMasks_[i].isEmpty()) draftMaskPointers_[i] = reinterpret_cast<unsigned char*>(draftMasks_[i].data());
    }
    auto* make = new MakeViewController(platform::LayoutLoader::nameForIdiom("MakeViewController"), type, dirPath,
                                        masks ? draftMaskPointers_.data() : nullptr);
    make->setDelegate(this);
    platform::NavigationController* navigation = navigationController();
    if (!navigation) {
        MX_TRACE_FAILED();
        // Without a navigation controller nothing takes over the new screen, so it is deleted
        // here.
        delete make;
        return;
    }
    QSTransitionController::transitionViewControllerPush(navigation, this, make, platform::TransitionDirection::FromTop);
}

// Only the main state's own views, with nothing over them, open the side panels by dragging.
bool ViewController::opensPanelsByDrag(const platform::View* touched) const {
    if (_eCurState != 0 || !childViewControllers().empty() || presentedViewController()) return false;
    if (platform::NavigationController* navigation = navigationController();
        navigation && navigation->topViewController() != this) {
        return false;
    }
    // Walks from the touched view up through its parents. The news check comes first because on
    // phones the news lies inside the main view, and the walk would otherwise reach _pMainView and
    // allow the drag. A null view, or one outside the main view, gives false.
    for (const platform::View* v = touched; v; v = v->superview()) {
        if (qobject_cast<const WhatsNewView*>(v)) return false;
        if (v == _pMainView) return true;
    }
    return false;
}

// Before initViews has run there are no side panels, and the state then reads 0.
int ViewController::curViewState() const { return sidePanels_ ? sidePanels_->curViewState() : 0; }

void ViewController::btnSettingClicked() { sidePanels_->btnSettingClicked(); }

void ViewController::btnMoreClicked() { sidePanels_->btnMoreClicked(); }

void ViewController::btnMoreAppClicked() { sidePanels_->btnMoreAppClicked(); }

// While the tutorial is a child controller, opensPanelsByDrag finds the child list not empty and
// refuses to open the side panels.
void ViewController::openTutorial() {
    auto* tutorial = new Tutorial_GuideViewController();
    addChildViewController(tutorial);
    view()->addSubview(tutorial->view());
}

void ViewController::goInstagram() {
    QSGoogleAnlaytics::trackEventCategory(QSAnalyticsCategoryMarketing, "go_instagram_main");
    MakerPages::openPhotoPage();
}

void ViewController::goFacebook() {
    QSGoogleAnlaytics::trackEventCategory(QSAnalyticsCategoryMarketing, "fb_like_main");
    MakerPages::openSocialPage();
}

void ViewController::goTwitter() { MakerPages::openMicroblogPage(); }
