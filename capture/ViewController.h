#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "capture/CameraPhotoImport.h"
#include "capture/CameraViewDelegate.h"
#include "capture/MakeViewDelegate.h"
#include "capture/QSWaterDropButton.h"
#include "guides/GuideMoviePresenter.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/controller/ViewController.h"

namespace platform {
class Control;
class View;
}
class CameraView;
class HomeDrafts;
class HomeSidePanels;
class MXLoadButton;
class MXShotButton;
class QSButton;
class QSLabel;
class QSStartButton;

// The home screen: the main state with its buttons, and the camera state in which only the
// base strip of the main view shows under the capture view.
class ViewController : public platform::ViewController, public MakeViewDelegate, public CameraViewDelegate {
    Q_OBJECT

public:
    enum Tag {
        TagStart = 112, TagMore = 113, TagSetting = 114, TagLoadDraft = 115, TagTutorial = 116,
        TagMoreApps = 117, TagInstagram = 119, TagShot = 120, TagDone = 121, TagTimerOn = 122, TagTimerOff = 123,
    };
    static constexpr int kDraftSlots = 6;
    static constexpr double kStateChangeSeconds = 0.5;
    static constexpr double kDropSeconds = 0.4;
    static constexpr double kDropHideSeconds = 0.3;
    static inline const QColor kDropColor = QColor::fromRgbF(0.976, 0.675, 0.016, 1.0);

    explicit ViewController(const QString& layoutName);
    ~ViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    // Back on the home screen the engine starts afresh; the loaded-photo flag lasts until the
    // picture is finished or thrown away.
    void viewDidAppear(bool animated) override;

    void initViews();
    void initValues();
    void resetValues();
    // The capture view, one height above the screen until the camera state brings it down.
    void preLoadCameraView();
    void transitionViewTo(int state, bool animated);
    void changeToCameraView(bool animated);
    void changeToMainView(bool animated);
    void changeToCameraTransactionDidDone();
    void changeToMainTransactionDidDone();
    void setButtonState(int state);
    // The photo-library button squeezes out of the shutter.
    void showLoadPhotoButton();
    void btnClicked(platform::Control* sender);

    // CameraViewDelegate.
    void cameraViewGoToHome() override;
    void cameraViewShotDone(const QString& folder) override;
    // Arrives on a saving job's thread; Done is enabled on the main thread.
    void cameraViewNextButtonEnable() override;
    void cameraViewChangeMode(int mode) override;

    void childViewDismissed(bool goHome) override;
    void changeToMakeViewController(int type, const QString& dirPath, const QList<QByteArray>* masks);

    // Side panels, through the side-panel container holding this screen.
    void btnSettingClicked();
    void btnMoreClicked();
    void btnMoreAppClicked();
    // The maker's pages and the guide movie.
    void goInstagram();
    void goFacebook();
    void goTwitter();
    void showMovieGuideEmbed() { movieGuide_.showMovieGuideEmbed(); }
    void showMovieGuide() { movieGuide_.showMovieGuide(); }
    void finishedGetVimeoURL(const QString& streamAddress) { movieGuide_.finishedGetVimeoURL(streamAddress); }
    void failToGetVideoURL() { movieGuide_.failToGetVideoURL(); }

    int curState() const { return _eCurState; }
    bool opensPanelsByDrag(const platform::View* touched) const;
    int curViewState() const;
    HomeDrafts* drafts() const { return drafts_; }
    // The mask list handed to the make flow last.
    const QList<QByteArray>& draftMasks() const { return draftMasks_; }
    HomeSidePanels* sidePanels() const { return sidePanels_.get(); }
    double heightShotBase() const { return _fHeightShotBase; }
    CameraView* cameraView() const { return _pCameraView; }
    CameraPhotoImport& photoImport() { return photoImport_; }
    QSWaterDropButton* _pBtnLoadPhoto() const { return loadPhotoButton_; }
    MXLoadButton* pBtnLoadDraft() const { return _pBtnLoadDraft; }
    QPointF ptBtnLoadPhoto() const { return _ptBtnLoadPhoto; }
    platform::View* _pMainView = nullptr;
    platform::View* _pMainBottomView = nullptr;
    platform::View* _pBackView = nullptr;
    QSStartButton* _pBtnStart = nullptr;
    MXShotButton* _pBtnShot = nullptr;
    QSButton* _pBtnRight = nullptr;
    QSButton* _pBtnLeft = nullptr;
    MXLoadButton* _pBtnLoadDraft = nullptr;
    QSButton* _pBtnFb = nullptr;
    QSButton* _pBtnInsta = nullptr;
    QSButton* _pBtnMore = nullptr;
    platform::View* _pViewCoundDown = nullptr;
    QSLabel* _pLbCntDown = nullptr;
    platform::View* _pViewTankenCount = nullptr;
    QSLabel* _pLbTakenCnt = nullptr;
    QSButton* _pBtnMoreDownArrow = nullptr;

private:
    // What a corner button shows in one state.
    struct CornerFace {
        int tag;
        const char* imageName;
        double centerY;
    };
    void setCornerButton(QSButton* button, const CornerFace& face);
    void setCornerButtons(const CornerFace& right, const CornerFace& left);
    void flipCenter(QSButton* button, const QString& imageName, double delay);
    bool hasMainOutlets() const;
    void addMoreAppsArrow();
    void showLaunchGuides();
    void showWhatsNew();
    void openTutorial();
    // The capture view and, on phones, the countdown backdrop over it slide together.
    void placeCameraView(double centerY);
    // The changes of a state change, in one slide or at once, then its ending.
    void runStateChange(bool animated, platform::AnimationCurve curve, const std::function<void()>& changes,
                        void (ViewController::*done)());
    void removeLoadPhotoButton();
    void hideLoadPhotoButton();
    void showLoadPhotoButtonAgain();

    CameraView* _pCameraView = nullptr;
    QPointer<QSWaterDropButton> loadPhotoButton_;
    CameraPhotoImport photoImport_;
    QPointF _ptBtnLoadPhoto;
    std::unique_ptr<HomeSidePanels> sidePanels_;
    HomeDrafts* drafts_ = nullptr;
    GuideMoviePresenter movieGuide_{this};
    int _eCurState = 0;
    double _fHeightShotBase = 86;
    double _fWinSizeHeight = 0;
    double _fSideViewOffset = 0;
    QPointF _offsetBtnStartMain;
    QPointF _offsetBtnStartCamera;
    // The mask bytes handed to the make flow stay alive as long as it may read them.
    QList<QByteArray> draftMasks_;
    std::vector<unsigned char*> draftMaskPointers_;
};
