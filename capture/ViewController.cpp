#include "capture/ViewController.h"

#include "capture/CaptureLayoutClasses.h"
#include "capture/HomeDrafts.h"
#include "capture/HomeSidePanels.h"
#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/MakeViewController.h"
#include "capture/QSStartButton.h"
#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/MakerPages.h"
#include "guides/Tutorial_GuideViewController.h"
#include "guides/WhatsNewView.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/controller/NavigationController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/View.h"
#include "ui/QSButton.h"
#include "ui/QSTransitionController.h"

namespace {
const QColor kMoreCaptionColor = QColor::fromRgbF(0.976, 0.675, 0.016, 1.0);
constexpr double kFlipDelay = 0.3;
constexpr double kIconScale = 0.33;
}  // namespace

ViewController::ViewController(const QString& layoutName, std::unique_ptr<HomeCameraPort> camera)
    : platform::ViewController(layoutName), _pCameraView(camera ? std::move(camera) : std::make_unique<HomeCameraPort>()) {
    registerCaptureLayoutClasses();
}

ViewController::~ViewController() = default;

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
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

bool ViewController::hasMainOutlets() const {
    return _pMainView && _pMainBottomView && _pBtnStart && _pBtnShot && _pBtnRight && _pBtnLeft && _pBtnLoadDraft;
}

void ViewController::viewDidLoad() {
    if (!hasMainOutlets()) {
        MX_TRACE_FAILED();
        return;
    }
    initViews();
    initValues();
}

void ViewController::initViews() {
    _fHeightShotBase = QSDeviceInfo::isIphone5() ? 96 : 86;
    if (navigationController()) navigationController()->setNavigationBarHidden(true);
    const QRectF winFrame = QSDeviceInfo::sharedInstance().getWinFrame();
    view()->setFrame(winFrame);
    _pMainView->setFrame(winFrame);
    if (_pBackView) _pBackView->setFrame(winFrame);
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
    sidePanels_ = std::make_unique<HomeSidePanels>(this, HomeSidePanels::Buttons{_pBtnRight, _pBtnMoreDownArrow});
    sidePanels_->attach();
    _pBtnShot->setHidden(true);
    view()->bringSubviewToFront(_pMainView);
    drafts_ = new HomeDrafts(this, _pBtnLoadDraft, {_pMainView, {_pBackView, _pBtnShot, _pBtnStart}},
                             [this](const QString& folder, const QList<QByteArray>& masks) {
                                 changeToMakeViewController(MakeViewTypeDraft, folder, &masks);
                             });
    _pBtnLoadDraft->setDelegate(drafts_);
    showLaunchGuides();
}

void ViewController::showLaunchGuides() {
    const MXProperty& property = MXProperty::sharedInstance();
    if (property.isFirstStart() || property.isUpdated()) showWhatsNew();
    if (!property.isFirstStart()) return;
    // Presenting needs the screen in its window, which it joins once loaded.
    QPointer<ViewController> self(this);
    platform::MainQueue::post([self] {
        if (self) self->showMovieGuideEmbed();
    });
}

void ViewController::addMoreAppsArrow() {
    if (!_pBtnMore) return;
    const QSizeF arrow(16, 11);
    _pBtnMoreDownArrow = new QSButton(QRectF(QPointF(0, 0), arrow));
    _pBtnMoreDownArrow->setUserInteractionEnabled(false);
    _pBtnMoreDownArrow->setCenterImageName("btn_more_arrow.png", kIconScale);
    _pBtnMoreDownArrow->setCenter(QPointF(_pBtnMore->bounds().width() / 2,
                                          _pBtnMore->bounds().height() - arrow.height() - 3));
    _pBtnMore->addSubview(_pBtnMoreDownArrow);
}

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
    _offsetBtnStartMain = _pBtnStart->center();
    _offsetBtnStartCamera = QSDeviceInfo::isPad() ? _pBtnShot->center() : QPointF(132, _fHeightShotBase / 2);
    resetValues();
}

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
    _eCurState = state;
    if (state == 1) {
        changeToCameraView(animated);
    } else if (state == 0) {
        changeToMainView(animated);
    } else {
        MX_TRACE_FAILED();
    }
}

void ViewController::changeToCameraView(bool /*animated*/) {
    _pCameraView->startCamera();
    setButtonState(1);
    _pMainView->setCenter(QPointF(_pMainView->center().x(), _fWinSizeHeight + _pMainView->bounds().height() / 2 - _fHeightShotBase));
    changeToCameraTransactionDidDone();
}

void ViewController::changeToCameraTransactionDidDone() {
    _pBtnShot->setCenter(_offsetBtnStartCamera);
    _pBtnShot->setHidden(false);
    _pBtnStart->changeViewAnimationDone();
    _pBtnStart->setHidden(true);
}

void ViewController::changeToMainView(bool /*animated*/) {
    _pCameraView->stopCamera();
    _pMainView->setCenter(QPointF(_pMainView->center().x(), view()->bounds().height() / 2));
    setButtonState(0);
    changeToMainTransactionDidDone();
}

void ViewController::changeToMainTransactionDidDone() { _pBtnStart->changeViewAnimationDone(); }

void ViewController::flipCenter(QSButton* button, const QString& imageName, double delay) {
    button->flipCenterImage(platform::BundleImages::named(imageName), delay, kIconScale);
}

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
        _pBtnRight->setEnabled(false);
        return;
    }
    _pBtnShot->setHidden(true);
    _pBtnStart->setHidden(false);
    _pBtnStart->setButtonState(0);
    setCornerButtons({TagSetting, "btn_setting.png", _pBtnRight->bounds().height() / 2 + 10},
                     {TagMore, "btn_more.png", _pBtnLeft->bounds().height() / 2 + 10});
    _pBtnStart->setCenter(_offsetBtnStartMain);
    _pBtnRight->setEnabled(true);
}

void ViewController::btnClicked(platform::Control* sender) {
    switch (sender->tag()) {
    case TagStart: transitionViewTo(1, true); break;
    case TagShot: _pCameraView->btnListner(223); break;
    case TagDone: _pCameraView->btnListner(229); break;
    case TagTimerOn:
        _pCameraView->btnListner(230);
        _pBtnLeft->setTag(TagTimerOff);
        break;
    case TagTimerOff:
        _pCameraView->btnListner(231);
        _pBtnLeft->setTag(TagTimerOn);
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
    platform::MainQueue::post([self] {
        if (self) self->_pBtnRight->setEnabled(true);
    });
}

void ViewController::cameraViewShotDone(const QString& folder) { changeToMakeViewController(MakeViewTypeInstance, folder, nullptr); }

void ViewController::cameraViewGoToHome() {
    _pBtnShot->setShotButton(0);
    transitionViewTo(0, true);
}

void ViewController::childViewDismissed(bool goHome) {
    if (goHome) {
        transitionViewTo(0, false);
        _pCameraView->resetCamera();
        return;
    }
    if (_eCurState == 0) transitionViewTo(1, false);
    _pCameraView->startCamera();
}

void ViewController::changeToMakeViewController(int type, const QString& dirPath, const QList<QByteArray>* masks) {
    draftMasks_ = masks ? *masks : QList<QByteArray>();
    draftMaskPointers_.assign(kDraftSlots, nullptr);
    for (int i = 0; i < draftMasks_.size() && i < kDraftSlots; ++i) {
        if (!draftMasks_[i].isEmpty()) draftMaskPointers_[i] = reinterpret_cast<unsigned char*>(draftMasks_[i].data());
    }
    auto* make = new MakeViewController(platform::LayoutLoader::nameForIdiom("MakeViewController"), type, dirPath,
                                        masks ? draftMaskPointers_.data() : nullptr);
    make->setDelegate(this);
    platform::NavigationController* navigation = navigationController();
    if (!navigation) {
        MX_TRACE_FAILED();
        delete make;
        return;
    }
    QSTransitionController::transitionViewControllerPush(navigation, this, make, platform::TransitionDirection::FromTop);
}

int ViewController::curViewState() const { return sidePanels_ ? sidePanels_->curViewState() : 0; }

void ViewController::btnSettingClicked() { sidePanels_->btnSettingClicked(); }

void ViewController::btnMoreClicked() { sidePanels_->btnMoreClicked(); }

void ViewController::btnMoreAppClicked() { sidePanels_->btnMoreAppClicked(); }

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
