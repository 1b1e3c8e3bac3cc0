/*
 * Declares the controller of the mask painting screen, which sits between three callers. The make
 * flow drives it through the MakeViewMaskEditor overrides, the canvas reports to it as
 * QSMaskViewDelegate, and the Back confirmation answers through the popup delegate methods. Button
 * handlers take the pressed control as sender. Engine, buffers and composer are held as members
 * beside the views, and the views are reached through read-only getters. MakeViewMaskEditor has to
 * stay the first base, because Q_OBJECT classes need their QObject base listed first.
 */
#pragma once

#include <QStringList>
#include <vector>

#include "capture/RetakePopupViewControllerDelegate.h"
#include "editor/MaskViewComposer.h"
#include "editor/QSMaskViewDelegate.h"
#include "platform/controller/ApplicationState.h"
#include "capture/MakeViewMaskEditor.h"

#include <QPointer>

// These types appear here only behind pointers, so a declaration is enough and the header stays
// light. Code that calls through one of the getters has to include the type's own header.
class MaskViewContainer;
class QSButton;
class QSMaskBufferTable;
class QSMaskEngine;
class QSMaskView;
class QSShadeButton;
class TouchIndicatorView;
namespace platform {
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace platform

// The screen on which the user paints, shot by shot, what shall show through in the composed
// picture: a strip of layer buttons over the canvas, brush/eraser, undo, clear, a press-and-hold
// preview, refinement and the two engine switches. Next composes the full-size picture behind the
// progress overlay; Back returns to the shot picker after a confirmation.
class MaskViewController : public MakeViewMaskEditor,
                           public QSMaskViewDelegate,
                           public RetakePopupViewControllerDelegate {
    Q_OBJECT

public:
    // Layers count from 0, as layerCentreX puts layer 0 right after the left margin, so layer
    // numbers run from 0 to 5.
    static constexpr int kLayerCount = 6;
    static constexpr int kEmptyTag = 100;
    static constexpr int kShotTagBase = 200;

    MaskViewController();
    // Tests give their own engine and buffers; the screen uses the process's otherwise.
    MaskViewController(QSMaskEngine* engine, QSMaskBufferTable* buffers);
    ~MaskViewController() override;

    void set_pSuperViewCont(MakeViewController* container) override;
    // Who opens the result screen and hears of a confirmed Back, besides the make flow.
    void setMaskViewContainer(MaskViewContainer* container) { maskViewContainer_ = container; }
    // Taken by value and moved in: a caller's named composer is copied and stays usable, a
    // temporary is moved without a copy.
    void setComposer(MaskViewComposer composer) { composer_ = std::move(composer); }

    void preparePreview(const QStringList& shotIds) override;
    QStringList preparePreviewFromPath(const QString& draftPath) override;
    void setBitMapMaskFroDraft(unsigned char* const* masks) override;
    // Each QByteArray knows its own length. The pointer form above carries neither a count nor
    // lengths, so masks that arrive that way must already have the layout the receiver expects.
    void setBitMapMaskFroDraft(const QList<QByteArray>& masks);
    void showFullSizeImageAnimation() override;
    void whenBackgroundWorkDone(std::function<void()> block) override;

    void btnClicked(platform::Control* sender);
    void btnBack(platform::Control* sender);
    void btnNext(platform::Control* sender);
    void btnUndo(platform::Control* sender);
    void btnClear(platform::Control* sender);
    void btnToggleBrush(platform::Control* sender);
    void btnPreviewShow(platform::Control* sender);
    void btnPreviewHide(platform::Control* sender);
    void btnAutoRefinement(platform::Control* sender);
    void btnSettingClicked(platform::Control* sender);
    void btnBlurOnOff(platform::Control* sender);
    void btnAutoFitOnOff(platform::Control* sender);

    void maskViewEdit(bool editing) override;
    // Both answers hand over the popup they come from, which lets a handler compare it with
    // backPopup_.
    void onLeftButtonClicked(RetakePopupViewController* popup) override;
    void onRightButtonClicked(RetakePopupViewController* popup) override;

    void clear();
    void resetMaskView();
    void moveMarker(int layer, bool animated);
    void setBrushState(int mode);
    void showMenu(bool on, bool animated);
    void showGuidePopup();
    void hideGuidePopup();
    void showNoEditGuide();
    void dismissNoEditGuide();
    void autoRefinementInBackground();
    void applicationDidEnterBackground();
    void applicationWillResignActive();

    // Outlets and state, for the container and tests.
    QSMaskView* pMaskView() const { return pMaskView_; }
    TouchIndicatorView* pTouchIndicatorViwew() const { return pTouchIndicatorViwew_; }
    // This getter and the two list getters below return references into the controller, not
    // copies. They show later changes, must not be kept beyond the controller's life, and
    // iterators taken from them can break when the list changes.
    const std::vector<platform::Button*>& pButtonArray() const { return pButtonArray_; }
    const QStringList& pImageArray() const { return pImageArray_; }
    const QStringList& pArrImagePaths() const { return _pArrImagePaths; }
    int nThumbSize() const { return nThumbSize_; }
    int nThumbMargin() const { return nThumbMargin_; }
    platform::View* pGuideNoEdit() const { return _pGuideNoEdit; }
    platform::View* pPreviewGuideView() const { return pPreviewGuideView_; }
    platform::View* pScrollMarkerBorder() const { return pScrollMarkerBorder_; }
    platform::View* pTopView() const { return pTopView_; }
    platform::View* pBottomView() const { return pBottomView_; }
    platform::ImageView* pPreviewView() const { return pPreviewView_; }
    platform::View* pSettingView() const { return pSettingView_; }
    QSButton* pBtnBack() const { return pBtnBack_; }
    QSButton* pBtnNext() const { return pBtnNext_; }
    QSButton* pBtnPreview() const { return pBtnPreview_; }
    QSButton* pBtnSettingAutoBlur() const { return pBtnSettingAutoBlur_; }
    QSButton* pBtnSettingAutoFit() const { return pBtnSettingAutoFit_; }
    QSShadeButton* pBtnBlur() const { return pBtnBlur_; }
    QSShadeButton* pBtnAutoFit() const { return pBtnAutoFit_; }
    platform::Button* pBtnToggleBrush() const { return pBtnToggleBrush_; }
    QSShadeButton* pBtnUndo() const { return pBtnUndo_; }
    QSShadeButton* pBtnClear() const { return pBtnClear_; }
    platform::ImageView* pImgBrushBack() const { return pImgBrushBack_; }
    platform::ImageView* pImgEraserBack() const { return pImgEraserBack_; }
    platform::ImageView* pImgBrush() const { return pImgBrush_; }
    platform::ImageView* pImgEraser() const { return pImgEraser_; }
    platform::Label* pTxtBrush() const { return pTxtBrush_; }
    platform::Label* pTxtEraser() const { return pTxtEraser_; }
    QString brushIconName() const { return brushIconName_; }
    QString eraserIconName() const { return eraserIconName_; }
    RetakePopupViewController* backPopup() const { return backPopup_; }
    // Reads the stored ids, so it tells the truth only while observations_ is filled on
    // registering and emptied on removal.
    bool isObservingApplicationState() const { return !observations_.empty(); }
    // Cells stand one unit apart after a single left margin, and the result is the middle of the
    // cell. With the default size 42 and margin 6, layer 0 gives 6 + 0 + 21 = 27, layer 2 gives 6
    // + 86 + 21 = 113 and layer 5 gives 6 + 215 + 21 = 242. Halving is integer division, so an odd
    // size rounds down.
    static int layerCentreX(int layer, int thumbSize, int margin) { return margin + layer * (thumbSize + 1) + thumbSize / 2; }

protected:
    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void buildCanvas();
    void buildLayerCells();
    void buildNoEditGuide();
    void buildHintBubbles();
    void placeControls();
    void setToolLooks();
    void loadSwitchStates();
    void observeApplicationState();
    void removeObservations();
    void toggleSetting(platform::Control* sender, int propertyIndex, bool blur);
    void composeInBackground(long long pixels);
    void composed(bool isLast);
    void compositionFailed();
    void slideBackToPicker();

    // Plain pointers keep nothing alive: engine and buffers passed to the second constructor have
    // to stay valid for as long as the controller uses them.
    QSMaskEngine* engine_ = nullptr;
    QSMaskBufferTable* buffers_ = nullptr;
    MaskViewComposer composer_;
    // Turns null by itself when the container is deleted, so test it before each use, above all in
    // work that finishes later.
    QPointer<MakeViewController> _pSuperViewCont;
    // Unlike _pSuperViewCont this is a plain pointer and does not turn null when its target goes.
    // Whoever set it has to keep the target alive or set null here.
    MaskViewContainer* maskViewContainer_ = nullptr;

    QPointer<QSMaskView> pMaskView_;  // the view tree may go first
    TouchIndicatorView* pTouchIndicatorViwew_ = nullptr;
    std::vector<platform::Button*> pButtonArray_;
    QStringList pImageArray_;
    QStringList _pArrImagePaths;
    // Defaults for the strip's geometry. layerCentreX is static and takes both values as
    // arguments, so pass these fields to it and cells and marker will agree on the same centres.
    int nThumbSize_ = 42;
    int nThumbMargin_ = 6;
    // The plain view pointers from here on start as null and their getters return them unchecked,
    // so a caller that may run before the views exist has to test for null.
    platform::View* _pGuideNoEdit = nullptr;
    platform::View* pGuideView_ = nullptr;
    platform::View* pTouchGuideView_ = nullptr;
    platform::View* pPreviewGuideView_ = nullptr;
    platform::ScrollView* pScrollMain = nullptr;
    platform::View* pScrollContent = nullptr;
    platform::View* pScrollMarkerBorder_ = nullptr;
    platform::View* pTopView_ = nullptr;
    platform::View* pBottomView_ = nullptr;
    platform::View* pBottomLeftView = nullptr;
    platform::View* pBottomRightView = nullptr;
    platform::View* pViewContainer = nullptr;
    platform::ImageView* pPreviewView_ = nullptr;
    platform::View* pSettingView_ = nullptr;
    QSButton* pBtnBack_ = nullptr;
    QSButton* pBtnNext_ = nullptr;
    QSButton* pBtnPreview_ = nullptr;
    QSButton* pBtnSetting = nullptr;
    QSButton* _pBtnAuto = nullptr;
    QSButton* pBtnSettingAutoBlur_ = nullptr;
    QSButton* pBtnSettingAutoFit_ = nullptr;
    QSShadeButton* pBtnUndo_ = nullptr;
    QSShadeButton* pBtnClear_ = nullptr;
    QSShadeButton* pBtnBlur_ = nullptr;
    QSShadeButton* pBtnAutoFit_ = nullptr;
    platform::Button* pBtnToggleBrush_ = nullptr;
    platform::Label* pTxtBrush_ = nullptr;
    platform::Label* pTxtEraser_ = nullptr;
    platform::ImageView* pImgBrush_ = nullptr;
    platform::ImageView* pImgBrushBack_ = nullptr;
    platform::ImageView* pImgEraser_ = nullptr;
    platform::ImageView* pImgEraserBack_ = nullptr;
    QString brushIconName_;
    QString eraserIconName_;
    RetakePopupViewController* backPopup_ = nullptr;
    bool composing_ = false;
    std::vector<platform::ApplicationState::ObserverId> observations_;
    // The number in it has no meaning; what counts is the lifetime. A std::weak_ptr made from it
    // expires with the controller, provided nobody holds a strong copy, and so can tell a late
    // callback that the controller is gone. As the last member it is destroyed first, before the
    // fields above, so keep it last.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
