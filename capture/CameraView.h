#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "capture/CameraTimerPad.h"
#include "capture/QSCameraUtilDelegate.h"
#include "capture/RetakePopupViewController.h"
#include "capture/RetakePopupViewControllerDelegate.h"
#include "platform/Image.h"
#include "platform/anim/OneShotTimer.h"
#include "platform/anim/RepeatingTimer.h"
#include "platform/view/ImageView.h"
#include "platform/view/View.h"

class CameraViewDelegate;
class CameraViewGuideHook;
class QSCameraUtil;
class QSFileManager;
class QSButton;
class QSLabel;
class QSShadeButton;
class VolumeKeyShutter;

namespace platform {
class Control;
class ImageView;
class Outlets;
class ViewController;
}  // namespace platform

// The shooting surface: live picture, the last shot laid over it, and every press, self-timer
// shot or imported photo stored as one numbered shot in the instance folder by a background job.
class CameraView : public platform::View,
                   public QSCameraUtilDelegate,
                   public RetakePopupViewControllerDelegate {
    Q_OBJECT

public:
    enum ShotMode { ShotSingle = 0, ShotTimerArmed = 1, ShotCounting = 2 };
    static constexpr int kMaxShots = 27;
    static constexpr double kOverlayAlpha = 0.3;
    static constexpr int kThumbWidth = 128;
    // How long Done waits for pictures the camera still owes before it goes on without them.
    static constexpr double kDoneWaitSeconds = 5.0;
    static inline const QString kInstanceFolder = QStringLiteral("instance");

    // The capture view of the interface file (by default "CameraView", or its tablet form),
    // set up; null when the file is missing or lacks a view the capture view needs.
    static CameraView* loadFromLayout();
    static CameraView* loadFromLayout(const QString& layoutName);
    ~CameraView() override;

    void awakeFromLayout() override;
    void initViews();
    void initCamera();
    void setCameraForTesting(std::unique_ptr<QSCameraUtil> camera);
    void startCamera();
    void stopCamera();
    void cameraViewDidStart();

    void cameraShotClicked();
    void performTakePicture();
    // True when both files of the shot are stored.
    bool savePhotoAndMakeThumbnail(const QByteArray& jpeg, int shotId);
    void timerCallback();
    void timerPadSetMaxShot(int shots);
    void timerPadSetInterval(int seconds);
    void setShotMode(int mode) { _eCurShotMode = mode; }
    void setTimerBeep(bool beep) { _bTimerBeep = beep; }
    // Done: once the pictures under way are stored, the folder goes to the delegate. A second
    // press while that hand-over is under way does nothing.
    void done();
    bool isHandingOver() const { return handingOver_; }
    void homeClicked();
    void cameraViewWillReset();
    void resetCamera();
    void resetValues();
    void showRetakePopup();
    // The photo-library button: the import screens take over through the hook, and the
    // camera stops while they show.
    using PhotoImportHook = std::function<void(CameraView* view, const platform::Image& overlay)>;
    void setPhotoImportHook(PhotoImportHook hook) { importHook_ = std::move(hook); }
    void btnLoadPhoto();
    void showPicker();
    // An import screen now covers the camera: it rests until a photo or a cancel comes back.
    void importShown();
    // A photo from the library import; an empty image only restarts the camera.
    void qsPicker(const platform::Image& image);
    void qsPickerGetImageCanceled();

    // QSCameraUtilDelegate, on the camera thread.
    void cameraUtilStillImageCaptured(QSCameraUtil* util, const QByteArray& jpeg) override;
    void cameraUtil(QSCameraUtil* util, const platform::CameraError& error) override;
    // RetakePopupViewControllerDelegate.
    void onLeftButtonClicked(RetakePopupViewController* popup) override;
    void onRightButtonClicked(RetakePopupViewController* popup) override;

    void setDelegate(CameraViewDelegate* delegate) { _delegate = delegate; }
    // The screen that hosts the pop-up as its child.
    void setParentController(platform::ViewController* controller) { parent_ = controller; }
    void setGuideHook(CameraViewGuideHook* hook) { guide_ = hook; }
    void setTimerShotBackView(platform::View* view) { _pTimerShotBackView = view; }
    void setTimerCnt(QSLabel* label) { _pLbTimerCnt = label; }
    // Sounds by index (0 "focus", 1 "timer3"): play with restart, or pause.
    using SoundSink = std::function<void(int index, bool play)>;
    void setSoundSinkForTesting(SoundSink sink) { sound_ = std::move(sink); }

    int takenCount() const { return _nTakenCount; }
    int shotMode() const { return _eCurShotMode; }
    int timerMaxShots() const { return _nTimerMaxNumShot; }
    int timerInterval() const { return _nTimerInterVal; }
    int remainingShots() const { return _nRemainShotCnt; }
    bool isCameraLoaded() const { return _bCameraLoaded; }
    bool isCounting() const { return _pTimer.isRunning(); }
    int capturesInFlight() const { return inFlight_; }
    QString baseDirPath() const { return _pBaseDirPath; }
    QSLabel* takenNumLabel() const { return _pLbTakenNum; }
    platform::ImageView* overlayView() const { return _pImgOvelayView; }
    platform::ImageView* preView() const { return _pImgPreView; }
    QSCameraUtil* camera() const { return _pCamera.get(); }
    RetakePopupViewController* retakePopup() const { return _pRetakePopup; }
    VolumeKeyShutter* volumeShutter() const { return volume_.get(); }
    // The volume-up key: a shutter press in single-shot mode, whatever the count.
    void volumeUp();

    // Every control of the camera reaches one handler by its tag.
    enum Tag {
        TagShutter = 223, TagHome = 224, TagFlashOn = 225, TagFlashOff = 226, TagSwitchBack = 227,
        TagSwitchFront = 228, TagDone = 229, TagTimerOn = 230, TagTimerOff = 231, TagPadCollapsed = 232,
        TagPadOpen = 233, TagShotMinus = 234,
        TagShotPlus = 235, TagIntervalMinus = 236, TagIntervalPlus = 237, TagBeepOff = 238, TagBeepOn = 239,
    };
    void btnClicked(platform::Control* sender);
    void btnListner(int tag);
    // 1 on, anything else off.
    void flashModeOnOff(int mode);
    void swichCamera();
    bool isFlashOn() const { return flashOn_; }
    bool timerBeep() const { return _bTimerBeep; }
    QSButton* homeButton() const { return _pBtnHome; }
    QSButton* flashButton() const { return _pBtnFlash; }
    QSButton* switchCameraButton() const { return _pBtnSwitchCam; }
    QSButton* beepButton() const { return _pBtnBeepOnOff; }
    // The pad's minus and plus buttons by tag, 234 to 237.
    QSButton* stepButton(int tag) const;

    // The timer pad: open or collapsed while the timer is on (mode 1 or 2), out of sight in
    // mode 0. The mode becomes the shooting mode.
    void timerPadOnOff(bool open, int timerMode, bool animated);
    void resetTimerPadforiPAD() { pad_.resetTimerPadforiPAD(); }
    const CameraTimerPad& timerPad() const { return pad_; }
    // Tablets: the timer box's tail points at this button (the one that opened it).
    void pointTimerPadAt(const platform::View* button);
    QSShadeButton* timerPadToggle() const { return pad_._pBtnTimerPadOnOff; }
    platform::View* takenCountView() const { return _pViewTakenCount; }
    platform::View* gridView() const { return _pViewGrid; }
    platform::View* naviBar() const { return _pViewNaviBar; }
    // Tablets: the home screen shows the count in a label of its own.
    void set_pLbTakenNum(QSLabel* label);

    // From the camera (any thread): a focus point was applied; the square shows it.
    void setFocusView(QPointF point) override;
    // The newest focus square still on screen, or null.
    platform::ImageView* focusSquare() const { return focusSquare_; }

    // Holding a pad step button repeats its step every 0.2 s until the finger lifts.
    void btnDown(platform::Control* sender);
    void btnUp(platform::Control* sender);
    void changeValue(platform::Control* sender);
    bool isHolding() const { return _pBtnTimer.isRunning(); }

    // A touch on the preview focuses once at that place; exposure stays as it is.
    void touchesBegan(const platform::Touches& touches) override;
    QPointF focusPoint() const { return _ptFocusPoint; }

    static QString shotPath(const QString& folder, int shotId);
    static QString thumbPath(const QString& folder, int shotId);

private:
    void receiveShot(const QByteArray& jpeg);
    void captureFailed();
    void countShot(const platform::Image& overlay);
    void queueSave(std::function<QByteArray()> bytes, int shotId, const platform::Image& overlay);
    void shotStored(int shotId, bool stored, const platform::Image& overlay);
    void handOverWhenShotsStored();
    void giveUpWaitingForCaptures();
    // A draft brought back into the folder: new shots are numbered above its shots, which
    // count for Done as shots taken here.
    void continueAfterShotsInFolder();
    // A capture answered after Done stopped waiting for it: not a shot of this picture.
    bool isLateAnswer();
    void startRun();
    void stopRun();
    void endRun();
    void scheduleCountdown();
    void showCountdownDigits();
    // Session running with focus, exposure and white balance continuous.
    void runCameraContinuously();
    // The volume key listens on the main thread.
    void listenToVolumeKey(bool listen);
    void playSound(int index, bool play);
    void showGuide(int step);
    void dismissGuide();
    void showTakenNumber(int shotId);
    CameraView();
    void bindOutlets(platform::Outlets& outlets);
    bool hasOutlets() const;
    void layoutSubviews() override;
    void addBackdrops();
    void skinControls();
    void setBeep(bool beep);
    void showFlash(bool on);
    void togglePad(bool open);
    // Timer off, the pad's toggle and home first end a run as STOP does.
    void stopRunIfCounting();

    std::unique_ptr<QSCameraUtil> _pCamera;
    QSFileManager& _pFileManager;
    QString _pBaseDirPath;
    int _nTakenCount = 0;
    std::atomic<bool> _bCameraLoaded{false};
    int _eCurShotMode = ShotSingle;
    int _nTimerMaxNumShot = 1;
    int _nTimerInterVal = 10;
    int _nCurInterval = 0;
    int _nRemainShotCnt = 0;
    bool _bTimerBeep = true;
    platform::RepeatingTimer _pTimer;
    platform::View* _pTimerShotBackView = nullptr;
    QSLabel* _pLbTimerCnt = nullptr;
    QSLabel* _pLbTakenNum = nullptr;
    QSButton* _pBtnHome = nullptr;
    QSButton* _pBtnFlash = nullptr;
    QSButton* _pBtnSwitchCam = nullptr;
    QSButton* _pBtnBeepOnOff = nullptr;
    platform::ImageView* _pViewGrid = nullptr;
    platform::View* _pViewNaviBar = nullptr;
    platform::View* _pViewTakenCount = nullptr;
    CameraTimerPad pad_;
    bool flashOn_ = false;
    std::array<QSButton*, 4> stepButtons_{};
    QPointer<platform::ImageView> focusSquare_;
    platform::RepeatingTimer _pBtnTimer;
    QPointF _ptFocusPoint;
    platform::ImageView* _pImgPreView = nullptr;
    platform::ImageView* _pImgOvelayView = nullptr;
    QPointer<RetakePopupViewController> _pRetakePopup;
    CameraViewDelegate* _delegate = nullptr;
    platform::ViewController* parent_ = nullptr;
    CameraViewGuideHook* guide_ = nullptr;
    SoundSink sound_;
    PhotoImportHook importHook_;
    std::unique_ptr<VolumeKeyShutter> volume_;
    // Captures pressed whose picture or failure has not come back; Done waits for them.
    int inFlight_ = 0;
    bool doneWaiting_ = false;
    bool handingOver_ = false;
    platform::OneShotTimer doneBound_;
    // Captures Done stopped waiting for; their answers, should they still come, are dropped.
    int abandonedCaptures_ = 0;
    // The overlay shows this shot; the newest stored shot and its overlay replace a shot whose
    // files could not be written.
    int overlayShotId_ = 0;
    int lastStoredId_ = 0;
    platform::Image lastStoredOverlay_;
    // A hold on a pad step button has repeated its step: the release adds none of its own.
    bool stepRepeated_ = false;
    // The highest id stored so far, shown by the taken-count label.
    std::atomic<int> highestSaved_{0};
    std::atomic<int> savedCount_{0};
    std::shared_ptr<std::atomic<bool>> alive_;
};
