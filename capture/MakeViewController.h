#pragma once

#include <QString>
#include <QStringList>

#include "capture/MakeViewServices.h"
#include "capture/PhotoSelectViewDelegate.h"
#include "platform/controller/ViewController.h"

namespace platform {
class View;
}  // namespace platform
class MakeViewDelegate;
class MakeViewMaskEditor;
class PhotoSelectViewController;

enum MakeViewType {
    MakeViewTypeInstance = 0,  // fresh shots in the instance folder
    MakeViewTypeDraft = 1,     // a reopened draft
};

// The make flow: the shot picker in place and the mask editor parked one screen above it.
// Fresh shots start on the picker, whose Next slides the editor down over it; a reopened
// draft starts in the editor. Ending the flow waits for every pending job first.
class MakeViewController : public platform::ViewController, public PhotoSelectViewDelegate {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.6;
    static constexpr int kPickerGuideStep = 5;

    MakeViewController(const QString& layoutName, int type, const QString& dirPath,
                       unsigned char* const* maskDatas, MakeViewServices services = MakeViewServices::standard());
    ~MakeViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void initViews();
    void initValeus() {}

    void onNextClicked_PhotoSelectView(const QStringList& shotIds, void* cover) override;
    void onPrevClicked_PhotoSelectView(bool goHome) override;
    void onBackToCamera_PhotoSelectView(bool goHome) override;
    void showMaskViewOnThread(const QStringList& shotIds);
    void dismiss(bool goHome);

    platform::View* pPhotoSelectContainer() const { return _pPhotoSelectContainer; }
    platform::View* pMaskViewContainer() const { return _pMaskViewContainer; }
    PhotoSelectViewController* pSelectViewController() const { return _pSelectViewController; }
    MakeViewMaskEditor* pMaskViewController() const { return _pMaskViewController; }
    MakeViewDelegate* delegate() const { return delegate_; }
    void setDelegate(MakeViewDelegate* delegate) { delegate_ = delegate; }
    int eType() const { return _eType; }
    QString pDirPath() const { return _pDirPath; }

private:
    void finishDismiss(bool goHome);
    void removeChildren();

    MakeViewServices services_;
    const int _eType;
    const QString _pDirPath;
    unsigned char* const* _ppMaskDatas;
    platform::View* _pPhotoSelectContainer = nullptr;
    platform::View* _pMaskViewContainer = nullptr;
    PhotoSelectViewController* _pSelectViewController = nullptr;
    MakeViewMaskEditor* _pMaskViewController = nullptr;
    MakeViewDelegate* delegate_ = nullptr;
    bool dismissing_ = false;
};
