/*
 * Runs the capture screen: button presses are dispatched by tag, the camera's answers are posted
 * to the main thread, and each picture is numbered there and then saved by a queued job. The taken
 * count rises when a picture arrives, but the saved counts rise only once its files are written.
 * Done stops the camera and hands the folder on after pending captures and saves. Posted work
 * carries the shared alive flag and does nothing once the view is destroyed. Methods use the
 * outlets untested, so views come from loadFromLayout, which checks them.
 */
#include "capture/CameraView.h"

#include <algorithm>
#include <utility>

#include "capture/CameraFocusSquare.h"
#include "capture/CameraViewDelegate.h"
#include "capture/CameraViewGuideHook.h"
#include "capture/QSCameraUtil.h"
#include "capture/RetakePopupViewController.h"
#include "capture/VolumeKeyShutter.h"
#include "engine/ImageUtil.h"
#include "engine/QSImageConverter.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "foundation/SndManager.h"
#include "platform/JpegCodec.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSNotice.h"
#include "ui/QSShadeButton.h"

using platform::Image;
using platform::MainQueue;

namespace {

constexpr int kFocusSound = 0;
constexpr int kTickSound = 1;
constexpr int kModeLocked = 0;
constexpr int kModeContinuous = 2;
constexpr int kOverlayWidth = 320;
const QPointF kMiddle(0.5, 0.5);
constexpr double kPhoneIconScale = 0.33;

QString twoDigits(int value) { return QString::asprintf("%02d", value); }

}  // namespace

CameraView::CameraView()
    : _pFileManager(QSFileManager::sharedManager()), alive_(std::make_shared<std::atomic<bool>>(true)) {
    volume_ = std::make_unique<VolumeKeyShutter>([this] { volumeUp(); });
}

// Queued work may outlive the view, so the shared flag goes down first; blocks that test it from
// now on return without touching members. Then the camera loses its pointer to this object.
CameraView::~CameraView() {
    alive_->store(false);
    if (_pCamera) _pCamera->setDelegate(nullptr);
}

CameraView* CameraView::loadFromLayout() {
    return loadFromLayout(platform::LayoutLoader::nameForIdiom(QStringLiteral("CameraView")));
}

CameraView* CameraView::loadFromLayout(const QString& layoutName) {
    registerQSLayoutClasses();
    std::unique_ptr<CameraView> view(new CameraView());
    platform::Outlets outlets;
    // Binding comes before loading, because the loader fills the pointers registered here.
    view->bindOutlets(outlets);
    std::unique_ptr<platform::View> root(platform::LayoutLoader::load(layoutName, outlets));
    // One missing outlet fails the whole load, which spares the later methods a test for each. The
    // smart pointers free both views on this path.
    if (!root || !view->hasOutlets()) {
        MX_TRACE_FAILED();
        return nullptr;
    }
    // The file's root stands for this view: its look and its subviews come over.
    view->setFrame(root->frame());
    view->setBackgroundColor(root->backgroundColor());
    view->setClipsToBounds(root->clipsToBounds());
    // A copy of the list is walked, since removing a child changes the root's own list.
    const std::vector<platform::View*> children = root->subviews();
    for (platform::View* child : children) {
        child->removeFromSuperview();
        view->addSubview(child);
    }
    // Waking comes last, as initViews needs the outlets filled and the children in place.
    platform::LayoutLoader::awake(view.get());
    return view.release();
}

void CameraView::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pImgPreView", &_pImgPreView);
    outlets.bind("_pImgOvelayView", &_pImgOvelayView);
    outlets.bind("_pViewGrid", &_pViewGrid);
    outlets.bind("_pViewNaviBar", &_pViewNaviBar);
    outlets.bind("_pBtnHome", &_pBtnHome);
    outlets.bind("_pBtnFlash", &_pBtnFlash);
    outlets.bind("_pBtnSwitchCam", &_pBtnSwitchCam);
    outlets.bind("_pViewTakenCount", &_pViewTakenCount);
    outlets.bind("_pLbTakenNum", &_pLbTakenNum);
    outlets.bind("_pBtnBeepOnOff", &_pBtnBeepOnOff);
    // The array order matches the tag order from TagShotMinus on; stepButton and changeValue turn
    // a tag into an index by subtraction and rely on it.
    outlets.bind("_pBtnShotMinus", &stepButtons_[0]);
    outlets.bind("_pBtnShotPlus", &stepButtons_[1]);
    outlets.bind("_pBtnIntervalMinus", &stepButtons_[2]);
    outlets.bind("_pBtnIntervalPlus", &stepButtons_[3]);
    pad_.bind(outlets);
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
    outlets.action("btnDown:", [this](platform::Control* sender) { btnDown(sender); });
    outlets.action("btnUp:", [this](platform::Control* sender) { btnUp(sender); });
}

bool CameraView::hasOutlets() const {
    const bool steps = std::all_of(stepButtons_.begin(), stepButtons_.end(), [](QSButton* b) { return b != nullptr; });
    return steps && _pImgPreView && _pImgOvelayView && _pViewGrid && _pViewNaviBar && _pBtnHome && _pBtnFlash &&
           _pBtnSwitchCam && _pViewTakenCount && _pLbTakenNum && _pBtnBeepOnOff && pad_.isComplete(QSDeviceInfo::isPad());
}

void CameraView::awakeFromLayout() { initViews(); }

void CameraView::initViews() {
    // The frame has to be kept before resetValues below, which lays the pad out from it.
    if (QSDeviceInfo::isPad()) pad_.keepOriginFrame();
    addBackdrops();
    // A picture left over from an earlier run is discarded.
    _pFileManager.removePath(kInstanceFolder);
    _pViewTakenCount->setHidden(true);
    _pViewGrid->setHidden(true);
    timerPadSetMaxShot(1);
    timerPadSetInterval(10);
    resetValues();
}

// Tinted backdrops under the top bar and the pad's toggle, so that they read over any picture.
void CameraView::addBackdrops() {
    // Only the major number counts: "6.1" gives 6 and takes the plain tint, "10.2" gives 10 and
    // gets a backdrop. A version that cannot be read gives 0 and counts as old.
    const bool oldSystem = QSDeviceInfo::getSystemVersion().split('.').value(0).toInt() < 7;
    QSButton* toggle = pad_._pBtnTimerPadOnOff;
    if (oldSystem) {
        _pViewNaviBar->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.7));
        toggle->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 0.7));
        return;
    }
    const QColor tints[] = {QColor::fromRgbF(0, 0, 0, 0.55), QColor::fromRgbF(0.12, 0.12, 0.13, 0.75)};
    platform::View* hosts[] = {_pViewNaviBar, toggle};
    for (int i = 0; i < 2; ++i) {
        auto* backdrop = new platform::View(QRectF(QPointF(0, 0), hosts[i]->bounds().size()));
        backdrop->setBackgroundColor(tints[i]);
        // The backdrop lies behind the host's other subviews and lets touches through, so it does
        // not get in the way of the controls.
        backdrop->setUserInteractionEnabled(false);
        hosts[i]->insertSubview(backdrop, 0);
    }
}

void CameraView::layoutSubviews() {
    // A layout pass that comes before the outlets are bound has nothing to place.
    if (!_pImgPreView) return;
    const QSizeF size = bounds().size();
    _pImgPreView->setFrame(QRectF(QPointF(0, 0), size));
    _pImgOvelayView->setFrame(_pImgPreView->frame());
    _pViewGrid->setFrame(_pImgPreView->frame());
    const double countHalf = _pViewTakenCount->bounds().height() / 2;
    _pViewTakenCount->setCenter(QPointF(_pViewTakenCount->center().x(), size.height() - countHalf - CameraTimerPad::kTakenCountGap));
    // The phone pad hangs from the bottom edge, wherever that now is.
    if (!QSDeviceInfo::isPad()) {
        // The toggle's tag is the record of whether the pad is open; togglePad and resetValues
        // keep it up to date. In mode 0 the layout ignores it.
        const bool open = pad_._pBtnTimerPadOnOff->tag() == TagPadOpen;
        pad_.layoutPhone(this, _pViewTakenCount, open, _eCurShotMode, false);
    }
}

// Moves the count to another label, carrying the current text over so that the number does not
// jump. A null label leaves the present one in use.
void CameraView::set_pLbTakenNum(QSLabel* label) {
    if (!label) return;
    label->setText(_pLbTakenNum->text());
    _pLbTakenNum = label;
}

void CameraView::initCamera() {
    setCameraForTesting(QSCameraUtil::helperWithCamera(1));
}

// The real camera comes through here too, by way of initCamera. With a null camera the view stays
// usable, but its controls are not skinned.
void CameraView::setCameraForTesting(std::unique_ptr<QSCameraUtil> camera) {
    _pCamera = std::move(camera);
    if (!_pCamera) return;
    _pCamera->setDelegate(this);
    _pCamera->embedPreviewInView(_pImgPreView);
    skinControls();
}

QSButton* CameraView::stepButton(int tag) const {
    const int index = tag - TagShotMinus;
    return index >= 0 && index < 4 ? stepButtons_[index] : nullptr;
}

// While a step button is held, the timer changes the value and sets stepRepeated_, so that the
// click sent on release does not step once more. A press shorter than 0.2 seconds ends before the
// timer fires and counts as a single tap.
void CameraView::btnDown(platform::Control* sender) {
    _pBtnTimer.stop();
    stepRepeated_ = false;
    // The button could be deleted before the timer fires; changeValue then gets null and changes
    // nothing.
    QPointer<platform::Control> button(sender);
    _pBtnTimer.start(0.2, [this, button] {
        stepRepeated_ = true;
        changeValue(button);
    });
}

void CameraView::btnUp(platform::Control*) { _pBtnTimer.stop(); }

void CameraView::changeValue(platform::Control* sender) {
    MX_TRACE("%s", __func__);
    switch (sender ? sender->tag() - TagShotMinus : -1) {
    case 0: timerPadSetMaxShot(_nTimerMaxNumShot - 1); break;
    case 1: timerPadSetMaxShot(_nTimerMaxNumShot + 1); break;
    case 2: timerPadSetInterval(_nTimerInterVal - 1); break;
    case 3: timerPadSetInterval(_nTimerInterVal + 1); break;
    default: MX_TRACE_FAILED(); break;
    }
}

void CameraView::skinControls() {
    if (QSDeviceInfo::isPad()) {
        _pBtnHome->setCenterImageName("icon_home_small_pad.png");
        _pBtnSwitchCam->setCenterImageName("icon_camera_toggle_pad.png");
    } else {
        _pBtnHome->setCenterImageName("icon_home_small.png", kPhoneIconScale);
        _pBtnSwitchCam->setCenterImageName("icon_camera_toggle.png", kPhoneIconScale);
    }
    // Showing the current state again sets the icon and tag for it without changing the state; the
    // beep below works the same way.
    showFlash(flashOn_);
    for (int index = 0; index < 4; ++index) {
        stepButtons_[index]->setCenterImageName(index % 2 == 0 ? "icon_minus.png" : "icon_plus.png", kPhoneIconScale);
    }
    setBeep(_bTimerBeep);
    pad_._pBtnTimerPadOnOff->setBounce(false);
}

void CameraView::btnClicked(platform::Control* sender) {
    if (sender) btnListner(sender->tag());
}

void CameraView::pointTimerPadAt(const platform::View* button) {
    if (!QSDeviceInfo::isPad() || !button || !pad_._pTimerView->superview()) return;
    const platform::View* host = pad_._pTimerView->superview();
    // The centre is converted to the pad's superview, the coordinates pointTailAt expects. The
    // tail itself moves at the next open layout.
    pad_.pointTailAt(button->convertRectTo(button->bounds(), host).center().x());
}

void CameraView::btnListner(int tag) {
    switch (tag) {
    case TagShutter:
        // Presses are ignored until startCamera has finished, and again after stopCamera.
        if (_bCameraLoaded) cameraShotClicked();
        break;
    case TagHome: homeClicked(); break;
    // The button carries TagFlashOn while the flash is on, so this press turns it off.
    case TagFlashOn: flashModeOnOff(0); break;
    case TagFlashOff: flashModeOnOff(1); break;
    case TagSwitchBack:
    case TagSwitchFront:
        swichCamera();
        _pBtnSwitchCam->setTag(tag == TagSwitchBack ? TagSwitchFront : TagSwitchBack);
        break;
    case TagDone: done(); break;
    case TagTimerOn:
        if (_delegate) _delegate->cameraViewChangeMode(1);
        togglePad(true);
        break;
    case TagTimerOff:
        // The run is stopped before the mode changes: stopRunIfCounting acts only in ShotCounting,
        // so after the change the clock would go on ticking.
        stopRunIfCounting();
        if (_delegate) _delegate->cameraViewChangeMode(0);
        timerPadOnOff(false, ShotSingle, true);
        break;
    case TagPadCollapsed:
        stopRunIfCounting();
        togglePad(true);
        break;
    case TagPadOpen:
        stopRunIfCounting();
        togglePad(false);
        break;
    case TagShotMinus:
    case TagShotPlus:
    case TagIntervalMinus:
    case TagIntervalPlus:
        // The release after a hold that already stepped is not a tap of its own.
        if (std::exchange(stepRepeated_, false)) break;
        changeValue(stepButton(tag));
        break;
    case TagBeepOff: setBeep(true); break;
    case TagBeepOn: setBeep(false); break;
    default: MX_TRACE_FAILED(); break;
    }
}

void CameraView::togglePad(bool open) {
    timerPadOnOff(open, ShotTimerArmed, true);
    pad_._pBtnTimerPadOnOff->setTag(open ? TagPadOpen : TagPadCollapsed);
    pad_.showToggleFaces(open);
}

void CameraView::stopRunIfCounting() {
    // In ShotCounting a shutter press means stop, so the run is ended by sending one.
    if (_eCurShotMode == ShotCounting) cameraShotClicked();
}

void CameraView::timerPadOnOff(bool open, int timerMode, bool animated) {
    // Pictures taken since the number was set may have left less room, so it is limited again
    // here.
    timerPadSetMaxShot(_nTimerMaxNumShot);
    if (QSDeviceInfo::isPad()) {
        pad_.layoutTablet(open, timerMode, _eCurShotMode, animated);
    } else {
        pad_.layoutPhone(this, _pViewTakenCount, open, timerMode, animated);
    }
    // The old mode is replaced last, because the tablet layout needs it to tell whether the box
    // was hidden and has to pop in.
    _eCurShotMode = timerMode;
}

// The tag always names what the next press does, so a press toggles what the button shows.
void CameraView::flashModeOnOff(int mode) {
    // The flag is set first, since the camera call below reads it.
    showFlash(mode == 1);
    if (_pCamera) _pCamera->setFlashMode(flashOn_ ? 1 : 0);
}

void CameraView::showFlash(bool on) {
    flashOn_ = on;
    const bool pad = QSDeviceInfo::isPad();
    const QString name = on ? "icon_flash_on" : "icon_flash_off";
    if (pad) {
        _pBtnFlash->setCenterImageName(name + "_pad.png");
    } else {
        _pBtnFlash->setCenterImageName(name + ".png", kPhoneIconScale);
    }
    _pBtnFlash->setTag(on ? TagFlashOn : TagFlashOff);
}

void CameraView::swichCamera() {
    _pBtnSwitchCam->flipCenterImageSelf();
    // The wrapper switches on its own camera thread.
    if (_pCamera) _pCamera->switchCameras();
}

void CameraView::touchesBegan(const platform::Touches& touches) {
    if (touches.empty() || !_pCamera) return;
    const QPointF location = touches.front()->locationInView(_pImgPreView);
    _ptFocusPoint = location;
    // In a 320 x 568 preview a touch at (80, 142) becomes the point (142 / 568, 1 - 80 / 320) =
    // (0.25, 0.75). CameraFocusSquare::lookFor turns it back into (80, 142). An empty preview is
    // left out, as it would divide by zero.
    const QSizeF size = _pImgPreView->bounds().size();
    if (size.isEmpty()) return;
    // The camera takes its points across the sensor held in landscape.
    const QPointF poi(location.y() / size.height(), 1.0 - location.x() / size.width());
    // Only touches inside the preview: a point outside would be off the sensor.
    const bool inside = poi.x() >= 0 && poi.x() <= 1 && poi.y() >= 0 && poi.y() <= 1;
    if (inside) _pCamera->setFocusMode(1, poi);
}

void CameraView::setBeep(bool beep) {
    _bTimerBeep = beep;
    _pBtnBeepOnOff->setTag(beep ? TagBeepOn : TagBeepOff);
    _pBtnBeepOnOff->setSelected(!beep);
    const QString name = beep ? "icon_sound_on" : "icon_sound_off";
    if (QSDeviceInfo::isPad()) {
        _pBtnBeepOnOff->setCenterImageName(name + "_pad.png");
    } else {
        _pBtnBeepOnOff->setCenterImageName(name + ".png", kPhoneIconScale);
    }
}

// The view is changed in a posted block, so the caller need not be on the main thread.
void CameraView::setFocusView(QPointF point) {
    auto alive = alive_;
    MainQueue::post([this, alive, point] {
        if (*alive) focusSquare_ = CameraFocusSquare::show(_pImgPreView, point);
    });
}

void CameraView::startCamera() {
    MX_TRACE("%s", __func__);
    auto alive = alive_;
    MainQueue::post([this, alive] {
        if (!*alive) return;
        if (MXProperty::sharedInstance().guideOnOff()) showGuide(0);
        QSGoogleAnlaytics::trackCurrentView("CameraView");
        _pBtnSwitchCam->setEnabled(true);
    });
    // With the flag down the shutter button does nothing, so a press cannot take a picture before
    // the folder exists and its count has been read back.
    _bCameraLoaded = false;
    // Lets Done work again after a return to the camera, and makes a hand-over that is still
    // queued end without telling the delegate.
    handingOver_ = false;
    runCameraContinuously();
    // Sets the folder path and creates the folders, so it has to come before the scan for earlier
    // shots.
    cameraViewDidStart();
    continueAfterShotsInFolder();
    _bCameraLoaded = true;
    MainQueue::post([this, alive] {
        if (!*alive) return;
        // On tablets the count shows in the home screen's own label instead.
        _pViewTakenCount->setHidden(!_pLbTakenNum->isDescendantOf(_pViewTakenCount));
        _pViewGrid->setHidden(!MXProperty::sharedInstance().gridOnOff());
    });
}

void CameraView::listenToVolumeKey(bool listen) {
    auto alive = alive_;
    auto apply = [this, alive, listen] {
        if (!*alive) return;
        if (listen) {
            volume_->startStealingVolumeButtonEvents();
        } else {
            volume_->stopStealingVolumeButtonEvents();
        }
    };
    // On the main thread the change is made before this returns. Elsewhere it is queued, and the
    // alive flag is tested when it runs.
    if (MainQueue::isMainThread()) {
        apply();
    } else {
        MainQueue::post(apply);
    }
}

void CameraView::volumeUp() {
    // The volume key takes single pictures only; it neither starts nor stops a timed run.
    if (_eCurShotMode == ShotSingle) cameraShotClicked();
}

void CameraView::stopCamera() {
    _bCameraLoaded = false;
    MX_TRACE("%s", __func__);
    // The key is given back even when there is no camera to stop.
    listenToVolumeKey(false);
    if (!_pCamera) return;
    _pCamera->setFocusMode(kModeLocked);
    _pCamera->setExposureMode(kModeLocked);
    _pCamera->setWhiteBalance(kModeLocked);
    _pCamera->stopRunningSession();
}

void CameraView::cameraViewDidStart() {
    _pBaseDirPath = kInstanceFolder;
    _pFileManager.makeDir(_pBaseDirPath);
    _pFileManager.makeDir(_pBaseDirPath + "/original");
    _pFileManager.makeDir(_pBaseDirPath + "/thumb");
    _pFileManager.listDirPath(_pBaseDirPath);
}

// Goes on from the pictures already in the folder, so that new ones do not reuse their numbers.
// With 3_o.dat and 7_o.dat there are two stored shots, the highest is 7, and the next picture
// becomes 8. The counts are only raised: with 9 taken and two of them still being saved, the taken
// count stays 9.
void CameraView::continueAfterShotsInFolder() {
    const QStringList names = _pFileManager.listDirPath(_pBaseDirPath + "/original", false).value_or(QStringList());
    int highest = 0;
    int stored = 0;
    for (const QString& name : names) {
        const long id = QSFileManager::shotNumberOf(name);
        // Files with another ending, or with a number outside the range, are passed over so that a
        // stray file cannot push the count up.
        if (!name.endsWith(QStringLiteral("_o.dat")) || id <= 0 || id > kMaxShots * 100) continue;
        ++stored;
        highest = std::max(highest, int(id));
    }
    if (highest > _nTakenCount) {
        MX_TRACE("shots up to [%d] in the folder", highest);
        _nTakenCount = highest;
    }
    if (highest > highestSaved_) {
        highestSaved_ = highest;
        showTakenNumber(highest);
    }
    // A failed save leaves a gap in the numbers, so the amount stored is kept apart from the
    // highest number.
    if (stored > savedCount_) savedCount_ = stored;
    if (savedCount_ >= 2 && _delegate) _delegate->cameraViewNextButtonEnable();
}

// Shot 7 in folder f becomes f/original/7_o.dat. The ending has to stay the one
// continueAfterShotsInFolder looks for.
QString CameraView::shotPath(const QString& folder, int shotId) {
    return QString("%1/original/%2_o.dat").arg(folder).arg(shotId);
}

QString CameraView::thumbPath(const QString& folder, int shotId) {
    return QString("%1/thumb/%2_t.dat").arg(folder).arg(shotId);
}

void CameraView::cameraShotClicked() {
    switch (_eCurShotMode) {
    case ShotSingle: performTakePicture(); break;
    case ShotTimerArmed: startRun(); break;
    case ShotCounting:
        _eCurShotMode = ShotTimerArmed;
        if (_delegate) _delegate->cameraViewChangeMode(3);
        _pTimer.stop();
        // With nothing left to shoot, a picture still on its way cannot start the countdown again.
        _nRemainShotCnt = 0;
        if (_pTimerShotBackView) _pTimerShotBackView->setHidden(true);
        break;
    default: MX_TRACE_FAILED(); break;
    }
}

void CameraView::startRun() {
    // The pad folds away as its own toggle would fold it.
    togglePad(false);
    // Set after togglePad, which puts the mode to ShotTimerArmed itself.
    _eCurShotMode = ShotCounting;
    if (_delegate) _delegate->cameraViewChangeMode(2);
    if (_pTimerShotBackView) _pTimerShotBackView->setHidden(false);
    _nCurInterval = _nTimerInterVal;
    _nRemainShotCnt = _nTimerMaxNumShot;
    scheduleCountdown();
}

void CameraView::scheduleCountdown() {
    showCountdownDigits();
    // Never two clocks at once.
    _pTimer.start(1.0, [this] { timerCallback(); });
}

void CameraView::showCountdownDigits() {
    if (_pLbTimerCnt) _pLbTimerCnt->setText(QString::number(_nCurInterval));
}

// Leaves the clock alone: timerCallback stops it before each call.
void CameraView::endRun() {
    if (_pTimerShotBackView) _pTimerShotBackView->setHidden(true);
    _eCurShotMode = ShotTimerArmed;
    if (_delegate) _delegate->cameraViewChangeMode(3);
}

void CameraView::timerCallback() {
    // When the shot limit is reached, timerPadSetMaxShot gives 0, and a run started then ends here
    // at its first tick without a picture.
    if (_nRemainShotCnt < 1) {
        _pTimer.stop();
        endRun();
        return;
    }
    // With an interval of 3 the digits go from 3 to 2 with a tick, to 1 with the focus sound, and
    // to 0 with the picture.
    _nCurInterval -= 1;
    showCountdownDigits();
    if (_nCurInterval != 0) {
        if (_bTimerBeep) playSound(_nCurInterval == 1 ? kFocusSound : kTickSound, true);
        return;
    }
    _nCurInterval = _nTimerInterVal;
    _nRemainShotCnt -= 1;
    playSound(kTickSound, false);
    // The clock rests until receiveShot or captureFailed starts it again, so the camera's delay
    // does not eat into the next interval.
    _pTimer.stop();
    performTakePicture();
    // After the last shot the run ends at once, without waiting for the picture to arrive.
    if (_nRemainShotCnt > 0) return;
    endRun();
}

void CameraView::playSound(int index, bool play) {
    if (sound_) return sound_(index, play);
    if (play) {
        SndManager::sharedManager().playSoundWithList(index, true);
    } else {
        SndManager::sharedManager().pauseWithList(index);
    }
}

void CameraView::showGuide(int step) { (guide_ ? *guide_ : CameraViewGuideHook::startupGuide()).showGuide(step); }

void CameraView::dismissGuide() { (guide_ ? *guide_ : CameraViewGuideHook::startupGuide()).dismissGuide(true); }

void CameraView::performTakePicture() {
    if (!_pCamera) return;
    // Exposure and white balance stay locked for the following shots until runCameraContinuously
    // releases them.
    _pCamera->setExposureMode(kModeLocked);
    _pCamera->setWhiteBalance(kModeLocked);
    if (_nTakenCount < 2) dismissGuide();
    // Counted before the request, so that even an immediate answer finds its capture. A picture
    // and a failure both count it down again.
    ++inFlight_;
    _pCamera->captureImage();
}

void CameraView::cameraUtilStillImageCaptured(QSCameraUtil*, const QByteArray& jpeg) {
    auto alive = alive_;
    MainQueue::post([this, alive, jpeg] {
        if (*alive) receiveShot(jpeg);
    });
}

void CameraView::cameraUtil(QSCameraUtil*, const platform::CameraError&) {
    auto alive = alive_;
    MainQueue::post([this, alive] {
        if (*alive) captureFailed();
    });
}

// Also counts the answer off, so it has to be called once for each picture or failure. Captures
// still waited for are used up first. If two were given up and no new one was asked for, the next
// two answers are dropped.
bool CameraView::isLateAnswer() {
    if (inFlight_ > 0) {
        --inFlight_;
        return false;
    }
    if (abandonedCaptures_ == 0) return false;
    --abandonedCaptures_;
    return true;
}

void CameraView::captureFailed() {
    MX_TRACE("capture failed");
    if (isLateAnswer()) return;
    // A run goes on without the lost picture.
    if (_eCurShotMode == ShotCounting && _nRemainShotCnt > 0 && !_pTimer.isRunning()) scheduleCountdown();
    // The failed capture may have been the last one Done was waiting for.
    if (inFlight_ == 0 && doneWaiting_) handOverWhenShotsStored();
}

void CameraView::receiveShot(const QByteArray& jpeg) {
    if (isLateAnswer()) {
        MX_TRACE("picture after Done dropped");
        return;
    }
    const Image overlay = QSImageConverter::imageFromJPEG(jpeg, kOverlayWidth);
    countShot(overlay);
    // Read after countShot, which has just raised the count to this picture's number.
    const int shotId = _nTakenCount;
    // The camera's own bytes are stored as they came, without encoding them again.
    queueSave([jpeg] { return jpeg; }, shotId, overlay);
    // Only the current run's shot restarts the countdown, and only when none runs.
    if (_eCurShotMode == ShotCounting && _nRemainShotCnt > 0 && !_pTimer.isRunning()) scheduleCountdown();
    if (_nTakenCount > kMaxShots - 1 && _delegate) _delegate->cameraViewChangeMode(4);
    if (inFlight_ == 0 && doneWaiting_) handOverWhenShotsStored();
}

void CameraView::countShot(const Image& overlay) {
    // The count is read before it is raised, so the first three pictures show steps 2, 3 and 4.
    if (_nTakenCount >= 0 && _nTakenCount <= 2) showGuide(2 + _nTakenCount);
    ++_nTakenCount;
    MX_TRACE("M _nTakenCount[%d]", _nTakenCount);
    _pImgOvelayView->setImage(overlay);
    _pImgOvelayView->setAlpha(kOverlayAlpha);
    // Remembers whose picture is on show, so that a failed save can take it back.
    overlayShotId_ = _nTakenCount;
}

// The save job writes its result to a shared flag, and the completion reads it there. The bytes
// come from a function called inside the job, so costly encoding does not hold up the caller.
void CameraView::queueSave(std::function<QByteArray()> bytes, int shotId, const Image& overlay) {
    auto alive = alive_;
    auto stored = std::make_shared<bool>(false);
    MXThreadQueue::sharedInstance().putQueue(
        [this, alive, bytes = std::move(bytes), shotId, stored] {
            if (*alive) *stored = savePhotoAndMakeThumbnail(bytes(), shotId);
        },
        [this, alive, shotId, stored, overlay](bool) {
            if (*alive) shotStored(shotId, *stored, overlay);
        });
}

void CameraView::shotStored(int shotId, bool stored, const Image& overlay) {
    if (stored) {
        // Only an equal or newer number replaces the fallback overlay, so it does not go back to
        // an older picture.
        if (shotId >= lastStoredId_) {
            lastStoredId_ = shotId;
            lastStoredOverlay_ = overlay;
        }
        return;
    }
    // The picture is not there to line the next one up with, nor to be picked.
    if (overlayShotId_ == shotId) {
        // If shot 5 fails while it is on show and 4 was the last one stored, the overlay returns
        // to 4. If 6 is already on show it stays. With nothing stored yet, the overlay is cleared
        // and made invisible.
        overlayShotId_ = lastStoredId_;
        _pImgOvelayView->setImage(lastStoredOverlay_);
        _pImgOvelayView->setAlpha(lastStoredOverlay_.isNull() ? 0 : kOverlayAlpha);
    }
    QSNotice::show(QStringLiteral("NOTICE!"),
                   QStringLiteral("The photo could not be saved. Please check the free space and take it again."));
}

bool CameraView::savePhotoAndMakeThumbnail(const QByteArray& jpeg, int shotId) {
    MX_TRACE("B _nTakenCount[%d] r[%d]", _nTakenCount, shotId);
    const QByteArray thumb = QSImageConverter::imageResizeProportional(jpeg, kThumbWidth);
    // The tests stop at the first failure, so a picture that cannot be scaled down is not written
    // at all.
    const bool saved = !jpeg.isEmpty() && !thumb.isEmpty() &&
                       _pFileManager.saveData(jpeg, shotPath(_pBaseDirPath, shotId)) &&
                       _pFileManager.saveData(thumb, thumbPath(_pBaseDirPath, shotId));
    _pFileManager.listDirPath(_pBaseDirPath + "/thumb");
    if (!saved) {
        // Not stored: not shown and not one of the two that Done needs.
        MX_TRACE_FAILED();
        return false;
    }
    // Raises the highest number without a lock and never lowers it. A failed exchange reloads the
    // current value, so if 5 got in first, a save of 4 leaves the loop and 5 stands.
    int highest = highestSaved_.load();
    while (shotId > highest && !highestSaved_.compare_exchange_weak(highest, shotId)) {
    }
    auto alive = alive_;
    MainQueue::post([this, alive] {
        if (*alive) showTakenNumber(highestSaved_.load());
    });
    // The old value is returned, so adding 1 gives the new total. From the second stored picture
    // on, the delegate is told, on the thread that runs the save.
    if (savedCount_.fetch_add(1) + 1 >= 2 && _delegate) _delegate->cameraViewNextButtonEnable();
    return true;
}

void CameraView::showTakenNumber(int shotId) { _pLbTakenNum->setText(twoDigits(shotId)); }

void CameraView::timerPadSetMaxShot(int shots) {
    // The room left is applied last: with room for 5 more, 8 becomes 5 and 0 becomes 1, but with
    // no room the result is 0.
    _nTimerMaxNumShot = std::min(kMaxShots - _nTakenCount, std::max(shots, 1));
    pad_.showMaxShot(_nTimerMaxNumShot);
}

void CameraView::timerPadSetInterval(int seconds) {
    // At least two seconds, so a countdown has one tick before the picture.
    _nTimerInterVal = std::max(seconds, 2);
    pad_.showInterval(_nTimerInterVal);
}

void CameraView::done() {
    // A second press is ignored until a new start or a reset clears the flag.
    if (handingOver_) return;
    handingOver_ = true;
    // A countdown must not shoot into a stopped camera.
    if (_eCurShotMode == ShotCounting) cameraShotClicked();
    dismissGuide();
    stopCamera();
    handOverWhenShotsStored();
}

void CameraView::handOverWhenShotsStored() {
    // A picture still on its way becomes a job first; a camera that never answers holds Done
    // up only for a while.
    if (inFlight_ > 0) {
        doneWaiting_ = true;
        // The time limit is started only if none is pending, so the first deadline stands.
        if (!doneBound_.isPending()) doneBound_.start(kDoneWaitSeconds, [this] { giveUpWaitingForCaptures(); });
        return;
    }
    doneWaiting_ = false;
    doneBound_.cancel();
    // The wait is queued behind the saves already put there, so the delegate gets the folder once
    // they have run.
    auto alive = alive_;
    MXThreadQueue::sharedInstance().waitQueue([this, alive] {
        // A reset meanwhile ended the hand-over.
        if (!*alive || !handingOver_) return;
        MX_TRACE("wait queue done");
        if (_delegate) _delegate->cameraViewShotDone(_pBaseDirPath);
    });
}

void CameraView::giveUpWaitingForCaptures() {
    if (!doneWaiting_ || inFlight_ == 0) return;
    MX_TRACE("%d pictures never came back from the camera", inFlight_);
    // The missing captures move to the abandoned count, so that pictures arriving later are
    // dropped instead of being added to a folder already handed on.
    abandonedCaptures_ += inFlight_;
    inFlight_ = 0;
    handOverWhenShotsStored();
}

void CameraView::homeClicked() {
    if (!_delegate) return;
    stopRunIfCounting();
    // Without a picture there is nothing to lose, so the view resets at once; otherwise the popup
    // asks first.
    if (_nTakenCount < 1) {
        resetCamera();
    } else {
        showRetakePopup();
    }
}

// The timers are stopped and the folder deleted before the delegate goes home; the counters and
// tags follow at the end.
void CameraView::resetCamera() {
    cameraViewWillReset();
    if (_delegate) _delegate->cameraViewGoToHome();
    resetValues();
}

void CameraView::cameraViewWillReset() {
    // A hand-over already queued tests this flag, so it will not announce the folder deleted
    // below.
    handingOver_ = false;
    doneWaiting_ = false;
    doneBound_.cancel();
    dismissGuide();
    _pTimer.stop();
    _nRemainShotCnt = 0;
    _pImgOvelayView->setImage(Image());
    _pImgOvelayView->setAlpha(0);
    // The path is empty until the camera has first been started, and then there is no folder to
    // delete. The next start creates it again.
    if (!_pBaseDirPath.isEmpty()) _pFileManager.removePath(_pBaseDirPath);
    _pFileManager.listDirPath(_pBaseDirPath);
}

void CameraView::resetValues() {
    _nTakenCount = 0;
    highestSaved_ = 0;
    savedCount_ = 0;
    overlayShotId_ = 0;
    lastStoredId_ = 0;
    lastStoredOverlay_ = Image();
    _eCurShotMode = ShotSingle;
    _pLbTakenNum->setText(twoDigits(0));
    _pBtnHome->setTag(TagHome);
    // Presses are dispatched by tag, so each step button gets the one that matches its place in
    // the array.
    for (int index = 0; index < 4; ++index) stepButtons_[index]->setTag(TagShotMinus + index);
    _pBtnSwitchCam->setTag(_pCamera && _pCamera->isUsingFrontCamera() ? TagSwitchFront : TagSwitchBack);
    pad_._pBtnTimerPadOnOff->setTag(TagPadOpen);
    pad_.showToggleFaces(true);
    // Comes last because it limits the number of timed shots by the taken count, which was set to
    // 0 above.
    timerPadOnOff(false, ShotSingle, false);
}

void CameraView::showRetakePopup() {
    if (!parent_) return;
    auto* popup = new RetakePopupViewController(1);
    _pRetakePopup = popup;
    popup->set_pDelegate(this);
    popup->slideIn(parent_);
}

void CameraView::onLeftButtonClicked(RetakePopupViewController* popup) {
    if (popup) popup->slideOut();
}

// The right button gives up the pictures: the popup goes without sliding, and the reset deletes
// them.
void CameraView::onRightButtonClicked(RetakePopupViewController* popup) {
    if (popup) popup->removeAtOnce();
    resetCamera();
}

// Undoes stopCamera and importShown: the volume key is taken again, the session starts, and the
// locked modes become continuous. The key is taken even without a camera.
void CameraView::runCameraContinuously() {
    listenToVolumeKey(true);
    if (!_pCamera) return;
    _pCamera->startRunningSession();
    _pCamera->setFocusMode(kModeContinuous, kMiddle);
    _pCamera->setExposureMode(kModeContinuous, kMiddle);
    _pCamera->setWhiteBalance(kModeContinuous);
}

void CameraView::btnLoadPhoto() { showPicker(); }

void CameraView::showPicker() {
    if (!importHook_) {
        MX_TRACE("no photo import");
        return;
    }
    importHook_(this, _pImgOvelayView->image());
    // On tablets the camera keeps running beside the library until the crop screen covers it.
    if (!QSDeviceInfo::isPad()) importShown();
}

// Pauses the camera without lowering _bCameraLoaded, so the shutter works again once a photo or a
// cancel restarts the session.
void CameraView::importShown() {
    if (_pCamera) _pCamera->stopRunningSession();
    listenToVolumeKey(false);
}

void CameraView::qsPicker(const Image& image) {
    // The camera restarts before the photo is checked, so even an empty one does not leave the
    // preview stopped.
    runCameraContinuously();
    // An empty photo is no photo.
    if (image.isNull() || image.size().width() <= 0 || image.size().height() <= 0) return;
    MX_TRACE("image size [%.0f x %.0f]", image.size().width(), image.size().height());
    auto alive = alive_;
    MainQueue::post([this, alive, image] {
        if (!*alive) return;
        const QSizeF size = image.size();
        // The height follows the photo's shape: 4000 x 3000 becomes 320 x 240.
        countShot(ImageUtil::resizeImage(image, QRectF(0, 0, kOverlayWidth, kOverlayWidth * size.height() / size.width())));
        const QImage pixels = image.pixels();
        // An import has no camera bytes, so the full-size pixels are encoded inside the save job.
        // It is no capture either, so the in-flight count is left alone.
        queueSave([pixels] { return platform::JpegCodec::encode(pixels, 1.0f); }, _nTakenCount, _pImgOvelayView->image());
        if (_nTakenCount > kMaxShots - 1 && _delegate) _delegate->cameraViewChangeMode(4);
    });
}

void CameraView::qsPickerGetImageCanceled() {
    MX_TRACE("%s", __func__);
    runCameraContinuously();
}
