#pragma once

#include <QPointer>

#include "editor/CropableView.h"
#include "editor/QSSubToolbar.h"

class QSButton;

namespace platform {
class Control;
class View;
}

// The rotate and flip tool: quarter turns right and left and mirrors, each first shown as a
// short 3-D turn of a stand-in picture and then added to the picture view's transform. Accepting
// bakes the steps into the picture, records them and moves the crop along.
class AdjustViewController : public QSSubToolbar {
    Q_OBJECT

public:
    enum AdjustTag { TagRight = 0, TagLeft = 1, TagFlipVertical = 2, TagFlipHorizontal = 3 };
    static constexpr double kStepDuration = 0.3;

    AdjustViewController(const QString& nibName, MXEditHistroy* history, CropableView* editImage);
    ~AdjustViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void btnClicked(platform::Control* sender);
    void adjustImage(int tag, bool animated);
    void setDummyCropView();
    void showAnimation(platform::View* view, int tag);
    void setAdjustValue(int tag);
    void onResultViewAdjustFinished();
    void subToolbarEditdone() override { doProcess(); }
    void doProcess() override;

    int nFlipSign() const { return _nFlipSign; }
    int nRotationSign() const { return _nRotationSign; }
    bool isAnimating() const { return _bIsAnimating; }
    CropableView* pDummyView() const { return _pDummyView; }
    QSButton* buttonForTag(int tag) const;

private:
    void initViews();
    void initButtons();

    int _nFlipSign = 1;
    int _nRotationSign = 1;
    bool _bIsAnimating = false;
    QSButton* _pBtnHorizontal = nullptr;
    QSButton* _pBtnLeft = nullptr;
    QSButton* _pBtnRight = nullptr;
    QSButton* _pBtnVertical = nullptr;
    QPointer<CropableView> _pDummyView;
};
