/*
 * Declares the controller of a zoomable picture screen whose tools, menu, popup and scroll view
 * all report back to it through delegate interfaces. The edit history comes in through the
 * constructor, while the picture, the guide callback and the menu hook are set separately. The
 * views are held as plain pointers that start null, and the open toolbar is held by a pointer that
 * notices its deletion.
 */
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "capture/RetakePopupViewControllerDelegate.h"
#include "editor/MenuViewDelegate.h"
#include "editor/QSSubToolbar.h"
#include "editor/QSSubToolbarDelegate.h"
#include "platform/Image.h"
#include "platform/controller/ViewController.h"
#include "platform/view/ScrollView.h"

// Only pointers and references to these types appear here, so forward declarations are enough.
// QSSubToolbar needs its full header because QPointer casts to it inside pCurSubToolbar().
class CropableView;
class MXEditHistroy;
class QSButton;
class ResultMenuHook;

namespace platform {
class Control;
class ImageView;
class View;
}

// The finished picture after the mask editor: zoomable, with the FILTER, ADJUST and CROP tools
// on a bottom bar, back and menu. While a tool is open back cancels and menu accepts.
class ResultViewController : public platform::ViewController,
                             public QSSubToolbarDelegate,
                             public MenuViewDelegate,
                             public RetakePopupViewControllerDelegate,
                             public platform::ScrollViewDelegate {
    Q_OBJECT

public:
    // The methods that take a tag take a plain int, so the compiler does not check that a value
    // passed to them is one of these.
    enum ButtonTag {
        TagBack = 0,
        TagCancel = 1,
        TagMenu = 2,
        TagFilter = 3,
        TagAdjust = 4,
        TagCrop = 5,
        TagDone = 6,
    };
    static constexpr double kMaximumZoom = 3.0;
    static constexpr double kToolPictureFraction = 0.9;
    static constexpr double kFitDuration = 0.3;
    static constexpr double kIconScale = 0.33;

    // The history is kept by reference, not copied, so it must outlive the controller.
    explicit ResultViewController(MXEditHistroy& history);
    // A reference member cannot stay unbound, so this constructor has to obtain a history itself.
    ResultViewController();
    ~ResultViewController() override;

    // Before the view loads: the composed preview, and who is told of first-use guide steps.
    void setOriginImage(const platform::Image& image) { _pOriginImage = image; }
    // An empty function is a valid value here, and calling one throws std::bad_function_call, so
    // test guideRequest_ before use.
    void setGuideRequest(std::function<void(int step)> request) { guideRequest_ = std::move(request); }
    // Not owned; none gives the tracing placeholder.
    void setMenuHook(ResultMenuHook* hook) { menuHook_ = hook; }

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void btnClicked(platform::Control* sender);
    void changeButtonState(int tag);
    void showToolbarWithName(const QString& name);
    void dismissToolbar();
    void cancelEditImage();
    void processDone();
    void showMenu();
    void adjustContetnViewFrame(bool animated);
    void adjustResultImageViewSize(bool fill);
    void centerScrollViewContents();
    void terminateResultViewCont();

    ResultViewController* getMasterViewController() override { return this; }
    platform::Image getImageForDraftPrevew() override;
    void menuViewClickedMoveToHome() override;
    void onLeftButtonClicked(RetakePopupViewController* popup) override;
    void onRightButtonClicked(RetakePopupViewController* popup) override;

    platform::View* viewForZooming(platform::ScrollView*) override;
    // Zooming changes the size of the content, so its position is worked out again on every zoom
    // callback.
    void scrollViewDidZoom(platform::ScrollView*) override { centerScrollViewContents(); }

    // Refers to the member itself, so a later setOriginImage changes what a kept reference shows.
    const platform::Image& pOriginImage() const { return _pOriginImage; }
    platform::View* pViewBottom() const { return _pViewBottom; }
    platform::ScrollView* pMainScroll() const { return _pMainScroll; }
    CropableView* pResultImage() const { return _pResultImage; }
    QSButton* pBtnFilter() const { return _pBtnFilter; }
    QSButton* pBtnAdjust() const { return _pBtnAdjust; }
    QSButton* pBtnCrops() const { return _pBtnCrops; }
    QSButton* pBtnBack() const { return _pBtnBack; }
    QSButton* pBtnMenu() const { return _pBtnMenu; }
    platform::View* pTopView() const { return _pTopView; }
    // Gives null when no tool is set and also once the toolbar has been deleted.
    QSSubToolbar* pCurSubToolbar() const { return _pCurSubToolbar; }
    MXEditHistroy& editHistory() { return _pEditHistory; }

private:
    void initViews();
    void setButtons();
    void setResultImage();
    void setBarColors(bool toolOpen);
    void deselectToolButtons();
    void tileChosenTool();
    QSButton* toolButton(int tag) const;
    void openTool(QSSubToolbar* tool, const QString& name);
    void fitAroundTool();
    // Returns a reference, so callers go through this method and not through menuHook_, which may
    // be null.
    ResultMenuHook& menuHook();

    MXEditHistroy& _pEditHistory;
    platform::Image _pOriginImage;
    // These pointers start null and their accessors pass them on untested, so code that runs early
    // must expect null.
    platform::View* _pViewBottom = nullptr;
    platform::ScrollView* _pMainScroll = nullptr;
    CropableView* _pResultImage = nullptr;
    QSButton* _pBtnFilter = nullptr;
    QSButton* _pBtnAdjust = nullptr;
    QSButton* _pBtnCrops = nullptr;
    QSButton* _pBtnBack = nullptr;
    QSButton* _pBtnMenu = nullptr;
    platform::View* _pTopView = nullptr;
    // QPointer resets itself when the toolbar is destroyed, so a toolbar deleted elsewhere leaves
    // null here and not a dangling pointer.
    QPointer<QSSubToolbar> _pCurSubToolbar;
    std::function<void(int)> guideRequest_;
    ResultMenuHook* menuHook_ = nullptr;
};
