/*
 * Keeps the state of a drafts grid between loading, tapping and deleting. Cells, thumbnail
 * buttons, check buttons and the current selection sit in separate lists of raw pointers, and
 * private helpers look up a check or a cell by an integer tag. A thread object and two flags, for
 * loading and deleting, live beside those lists. Choices leave through a delegate pointer that is
 * null until set, and the accessors hand out views and lists without passing ownership.
 */
#pragma once

#include <QColor>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/QSGoogleAnlayticsTrackedViewController.h"

namespace platform {
class Control;
class ScrollView;
class View;
}  // namespace platform
class DraftViewDelegate;
class DraftWrapper;
class MXDraftButton;
class MXDraftManager;
class QSButton;
class QSShadeButton;

// The saved drafts as a grid of named thumbnails laid over the home screen. A tap opens a
// draft through the delegate; in edit mode taps mark drafts and the delete bar removes them.
class DraftViewController : public QSGoogleAnlayticsTrackedViewController {
    Q_OBJECT

public:
    static const QColor kDarkGrey;
    static const QColor kActiveDeleteColor;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kCurlDuration = 0.5;
    static constexpr double kRelayoutDelay = 0.25;
    static constexpr double kEmptyBoxCenterY = 195;

    // The store defaults to the shared one.
    explicit DraftViewController(MXDraftManager* drafts = nullptr);
    ~DraftViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void initViews();
    // The shared pointers are passed by reference to the list: a pointer that is copied keeps its
    // wrapper alive after the call, the list itself does not.
    void loadDrafts(const std::vector<std::shared_ptr<DraftWrapper>>& entries);
    void showDrafts(bool animated = false);
    void showEmpty();
    platform::View* makeButtonWithWrapper(const DraftWrapper& entry);
    void showDeleteButton(bool show, bool animated);
    void showcheck(MXDraftButton* check);

    void btnBack(platform::Control* sender);
    void btnEdit(platform::Control* sender);
    void draftDelete();
    void draftClicked(platform::Control* sender);

    // Grid columns and gap for a view width and thumbnail side.
    static int columnsFor(double width, double thumbSize);
    static int gapFor(double width, double thumbSize);

    // Not owned: whoever sets the delegate must clear it before the delegate is destroyed.
    DraftViewDelegate* delegate() const { return delegate_; }
    void setDelegate(DraftViewDelegate* delegate) { delegate_ = delegate; }

    bool hasLoaded() const { return loaded_; }
    bool isEditing() const;
    double thumbSize() const { return _fThumbSize; }
    // These four return live references, so adding or removing an entry can invalidate a caller's
    // iterators; copy the list before a loop that may change it.
    const std::vector<platform::View*>& cells() const { return _pArrDrafts; }
    const std::vector<MXDraftButton*>& thumbButtons() const { return _pArrBtnThumb; }
    const std::vector<MXDraftButton*>& checkButtons() const { return _pArrBtnCheck; }
    const std::vector<MXDraftButton*>& selection() const { return _pArrSeleted; }
    platform::View* navBar() const { return _pNavBar; }
    platform::View* titleLabel() const { return _pLbTitle; }
    platform::View* bottomView() const { return _pBottomView; }
    platform::ScrollView* scrollView() const { return _pScroll; }
    platform::View* contentView() const { return _pContent; }
    platform::View* deleteBar() const { return _pViewDelete; }
    QSButton* backButton() const { return _pBtnBack; }
    QSButton* editButton() const { return _pBtnEdit; }
    QSShadeButton* deleteButton() const { return _pBtnDelete; }
    platform::View* emptyBox() const { return emptyBox_; }
    platform::View* patternView() const { return patternView_; }

private:
    void slideIn();
    void skinButtons();
    void startLoading();
    void layOutCells();
    void placeDeleteBar(bool shown);
    void setThumbnailsBounce(bool bounce);
    void refreshDeleteColor();
    void toggleMark(MXDraftButton* check);
    void finishDeleting(MXDraftButton* check, platform::View* cell);
    MXDraftButton* checkWithTag(int tag) const;
    platform::View* cellWithTag(int tag) const;
    void leave();

    // The view pointers start null, and their accessors return null until the outlets are filled.
    platform::View* _pNavBar = nullptr;
    platform::View* _pLbTitle = nullptr;
    platform::View* _pBottomView = nullptr;
    platform::ScrollView* _pScroll = nullptr;
    platform::View* _pContent = nullptr;
    QSButton* _pBtnBack = nullptr;
    QSButton* _pBtnEdit = nullptr;
    platform::View* _pViewDelete = nullptr;
    QSShadeButton* _pBtnDelete = nullptr;

    double _fThumbSize = 72;
    MXDraftManager* _pDraft = nullptr;
    // Raw pointers delete nothing: when a cell or button is destroyed, its entry must leave each
    // list that holds it, the selection included.
    std::vector<platform::View*> _pArrDrafts;
    std::vector<MXDraftButton*> _pArrBtnThumb;
    std::vector<MXDraftButton*> _pArrBtnCheck;
    std::vector<MXDraftButton*> _pArrSeleted;
    DraftViewDelegate* delegate_ = nullptr;
    platform::View* emptyBox_ = nullptr;
    platform::View* patternView_ = nullptr;
    // Plain bools, not atomics: with a thread in the same object, both need a single accessing
    // thread or a lock.
    bool loaded_ = false;
    bool deleting_ = false;
    // Must be joined or detached before the controller dies or another thread is assigned here; a
    // thread still joinable at either point ends the program through std::terminate.
    std::thread loader_;
};
