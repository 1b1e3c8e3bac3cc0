#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "capture/HomeCameraPort.h"
#include "capture/MakeViewDelegate.h"
#include "platform/controller/ViewController.h"

namespace platform {
class Control;
class View;
}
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

    // Fills the engine from a draft folder and returns its mask list: one entry per slot,
    // empty where the draft holds no mask.
    static QList<QByteArray> loadImageToMXCore(const QString& draftFolder);
    void loadMaskView(const QString& draftFolder, const QList<QByteArray>& masks);
    void draftViewDraftSelected(const QString& draftFolder);

    int curState() const { return _eCurState; }
    int curViewState() const { return _eCurViewState; }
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

    std::unique_ptr<HomeCameraPort> _pCameraView;
    int _eCurState = 0;
    int _eCurViewState = 0;
    double _fHeightShotBase = 86;
    double _fWinSizeHeight = 0;
    double _fSideViewOffset = 0;
    QPointF _offsetBtnStartMain;
    QPointF _offsetBtnStartCamera;
    // The mask bytes handed to the make flow stay alive as long as it may read them.
    QList<QByteArray> draftMasks_;
    std::vector<unsigned char*> draftMaskPointers_;
};
