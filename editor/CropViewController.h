#pragma once

#include <QPointer>

#include "editor/QSCropView.h"
#include "editor/QSSubToolbar.h"

class QSButton;

namespace platform {
class Control;
}

// The crop tool: a frame editor over the picture and four buttons for free cropping and fixed
// ratios. Accepting stores the frame, in the picture's own pixels, on the picture view.
class CropViewController : public QSSubToolbar {
    Q_OBJECT

public:
    enum CropTag { TagFree = 0, TagSquare = 1, TagVertical = 2, TagHorizontal = 3 };
    static constexpr double kFadeInDelay = 0.4;
    static constexpr double kFadeInDuration = 0.3;

    CropViewController(const QString& nibName, MXEditHistroy* history, CropableView* editImage);
    ~CropViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void addCropView();
    void btnClicked(platform::Control* sender);
    void subToolbarEditdone() override { cropRectAndRecord(); }
    void doProcess() override { cropRectAndRecord(); }
    void subToolbarWillDismiss() override;
    void cropRectAndRecord();

    QSCropView* pCropView() const { return _pCropView; }
    QSButton* buttonForTag(int tag) const;
    static int cropModeForTag(int tag);

private:
    void initViews();
    void initButtons();
    void selectButton(int tag);

    QSButton* _pBtnFree = nullptr;
    QSButton* _pBtnSquare = nullptr;
    QSButton* _pBtnVertical = nullptr;
    QSButton* _pBtnHorizontal = nullptr;
    QPointer<QSCropView> _pCropView;
};
