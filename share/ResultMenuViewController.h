/*
 * Declares the menu as one object in three roles: a tracked view controller with its own layout,
 * the delegate of the confirmation popup, and the delegate of the print component. The buttons are
 * filled in by bindOutlets() and get their tags and frames in viewDidLoad(), so they are of use
 * only after loading. The result screen is reached through MenuViewDelegate, and the share screen
 * through a factory held once for the whole process.
 */
#pragma once

#include <functional>

#include "capture/RetakePopupViewControllerDelegate.h"
#include "foundation/QSGoogleAnlayticsTrackedViewController.h"
#include "platform/Image.h"
#include "platform/print/PrintOrderDelegate.h"
#include <memory>

namespace platform {
class Control;
class PrintOrderComponent;
}  // namespace platform
class MenuViewDelegate;
class QSShadeButton;

// The side panel at the end of a picture: save to the picture folder (now and then asking for a
// rating instead), keep as a draft, share, print, or go home after a confirmation.
class ResultMenuViewController : public QSGoogleAnlayticsTrackedViewController,
                                 public RetakePopupViewControllerDelegate,
                                 public platform::PrintOrderDelegate {
    Q_OBJECT
public:
    // Set on the buttons by initViews() and switched on by btnClicked(); a new value needs a place
    // in both.
    enum Tag { kTagHome = 0, kTagShare = 1, kTagSave = 2, kTagSaveDraft = 3 };
    // Tells the rating prompt's answers from those of other alerts;
    // alertViewClickedButtonAtIndex() ignores other tags.
    static constexpr int kRatePromptTag = 7;
    static constexpr int kRateCountdownIndex = 6;
    // Written when the user puts the rating off, while accepting writes -1.
    static constexpr int kRateCountdownRestart = 4;
    using ScreenFactory = std::function<platform::ViewController*()>;

    ResultMenuViewController();
    // Defined in the source file, where PrintOrderComponent is a complete type, as the unique_ptr
    // member needs in order to delete it.
    ~ResultMenuViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void initViews();
    void layOutButtons();

    // The pointer is not owned, so the delegate must outlive the menu or be set back to null,
    // which the code checks for.
    void setDelegate(MenuViewDelegate* delegate) { delegate_ = delegate; }
    MenuViewDelegate* delegate() const { return delegate_; }

    void btnClicked(platform::Control* sender);
    void popShareView();
    void savdDraft();
    void saveToCameraRoll();
    // An empty error means the picture was saved.
    void imageSavedToPhotosAlbum(const QString& error);
    void showReviewPopup();
    void alertViewClickedButtonAtIndex(int alertTag, int buttonIndex);
    void onLeftButtonClicked(RetakePopupViewController* popup) override;
    void onRightButtonClicked(RetakePopupViewController* popup) override;
    void btnGoOrdana(platform::Control* sender);
    void showOrdanaView(const platform::Image& picture);
    void ordanaViewWillShow(platform::PrintOrderComponent* component, const QVariantMap& info) override;
    void ordanaViewWillShowPopUp(platform::PrintOrderComponent* component, const QVariantMap& info) override;
    // Null until showOrdanaView() has been given a picture that is not null.
    platform::PrintOrderComponent* printComponent() const { return printComponent_.get(); }

    // The share screen is supplied by its own component.
    static void setShareScreenFactory(ScreenFactory factory);

    QSShadeButton* pBtnHome() const { return _pBtnHome; }
    QSShadeButton* pBtnShare() const { return _pBtnShare; }
    QSShadeButton* pBtnSave() const { return _pBtnSave; }
    QSShadeButton* pBtnSaveDraft() const { return _pBtnSaveDraft; }
    QSShadeButton* pBtnPrint() const { return _pBtnPrint; }

private:
    void goHome();
    void writeToPhotoLibrary(const platform::Image& picture);
    void showSaveComplete();
    void saveFailed();
    void showSaveDraftComplete(bool saved);
    static void showNotice(const QString& title, const QString& message, const QString& button);

    MenuViewDelegate* delegate_ = nullptr;
    // These pointers start null, and initViews() and layOutButtons() skip a button that is still
    // null.
    QSShadeButton* _pBtnHome = nullptr;
    QSShadeButton* _pBtnShare = nullptr;
    QSShadeButton* _pBtnSave = nullptr;
    QSShadeButton* _pBtnSaveDraft = nullptr;
    QSShadeButton* _pBtnPrint = nullptr;
    std::unique_ptr<platform::PrintOrderComponent> printComponent_;
};
