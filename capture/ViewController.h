#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "capture/HomeCameraPort.h"
#include "capture/MakeViewDelegate.h"
#include "guides/GuideMoviePresenter.h"
#include "platform/controller/ViewController.h"

namespace platform {
class Control;
class View;
}
class HomeDrafts;
class HomeSidePanels;
class MXLoadButton;
class MXShotButton;
class QSButton;
class QSStartButton;

// The home screen: the main state with its buttons, and the camera state in which only the
// base strip of the main view shows under the capture view.
class ViewController : public platform::ViewController, public MakeViewDelegate {
    Q_OBJECT

public:
    enum Tag {
        TagStart = 112, TagMore = 113, TagSetting = 114, TagLoadDraft = 115, TagTutorial = 116,
        TagMoreApps = 117, TagInstagram = 119, TagShot = 120, TagDone = 121, TagTimerOn = 122, TagTimerOff = 123,
    };
    static constexpr int kDraftSlots = 6;

    explicit ViewController(const QString& layoutName, std::unique_ptr<HomeCameraPort> camera = {});
    ~ViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void initViews();
    void initValues();
    void resetValues();
    void transitionViewTo(int state, bool animated);
    void changeToCameraView(bool animated);
    void changeToMainView(bool animated);
    void changeToCameraTransactionDidDone();
    void changeToMainTransactionDidDone();
    void setButtonState(int state);
    void btnClicked(platform::Control* sender);

    // From the capture view.
    void cameraViewGoToHome();
    void cameraViewShotDone(const QString& folder);
    void cameraViewNextButtonEnable();
    void cameraViewChangeMode(int mode);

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
    int curViewState() const;
    HomeDrafts* drafts() const { return drafts_; }
    // The mask list handed to the make flow last.
    const QList<QByteArray>& draftMasks() const { return draftMasks_; }
    HomeSidePanels* sidePanels() const { return sidePanels_.get(); }
    double heightShotBase() const { return _fHeightShotBase; }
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

    std::unique_ptr<HomeCameraPort> _pCameraView;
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
