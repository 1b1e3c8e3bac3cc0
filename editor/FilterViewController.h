/*
 * Declares the controller that joins the buttons built from the menu, the unfiltered preview they
 * filter and the result view that shows the outcome. bindOutlets fills the strip's view pointers
 * and setDelegate the result pointers, and both are needed before viewDidLoad can do its work.
 */
#pragma once

#include <vector>

#include "editor/QSSubToolbar.h"
#include "platform/Image.h"

class CropableView;
class QSButton;
class ResultViewController;

namespace platform {
class Control;
class ScrollView;
class View;
}

// The filter tool: a strip of round buttons, one per filter of the menu, each showing its
// thumbnail. A tap filters the unfiltered preview, shows it and records the filter.
class FilterViewController : public QSSubToolbar {
    Q_OBJECT

public:
    static constexpr double kButtonSize = 52;
    // Measured from centre to centre, which leaves a gap of 62 - 52 = 10 between neighbours.
    static constexpr double kButtonPitch = 62;
    // With half of 52 on either side, the first button spans 10 to 62.
    static constexpr double kFirstButtonCentre = 36;
    static constexpr double kStripMargin = 10;

    FilterViewController(const QString& nibName, MXEditHistroy* history, CropableView* editImage);
    ~FilterViewController() override;

    void setDelegate(QSSubToolbarDelegate* delegate) override;
    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void loadFilterThumbnails();
    void loadFilter(int position);
    void btnClicked(platform::Control* sender);

    const std::vector<QSButton*>& pArrFilterBtn() const { return _pArrFilterBtn; }
    platform::View* pContentView() const { return _pContentView; }
    platform::ScrollView* pScrollView() const { return _pScrollView; }
    const platform::Image& pOriginImage() const { return _pOriginImage; }

private:
    void initViews();
    void prepareOriginImage();
    void addNumberLabel(QSButton* button, int position);

    ResultViewController* _pResultCont = nullptr;
    CropableView* _pImgViewTarget = nullptr;
    // Indexed by menu position, the same number as the button's tag.
    std::vector<QSButton*> _pArrFilterBtn;
    platform::View* _pContentView = nullptr;
    platform::ScrollView* _pScrollView = nullptr;
    platform::Image _pOriginImage;
};
