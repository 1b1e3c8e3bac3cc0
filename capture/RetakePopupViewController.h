#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "capture/RetakePopupType.h"
#include "capture/RetakePopupViewControllerDelegate.h"
#include "platform/controller/ViewController.h"

namespace platform {
class Control;
class View;
}  // namespace platform
class QSLabel;
class QSShadeButton;

// The confirmation shown before work is thrown away: a window-sized cover with a bottom panel
// holding a title, an explanation in the user's language, a confirm and a cancel button. It
// only reports the choice; the calling screen slides it in and out and removes it.
class RetakePopupViewController : public platform::ViewController {
    Q_OBJECT

public:
    static constexpr double kPadButtonScale = 0.33;
    static constexpr double kPhoneButtonScale = 0.264;

    explicit RetakePopupViewController(int type);
    ~RetakePopupViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void onButtonClick(platform::Control* sender);

    // The calling screens' way of showing and taking down the pop-up: it becomes a child of
    // the caller over the key window and slides up from below the screen in 0.3 s.
    void slideIn(platform::ViewController* caller);
    // After cancel: slides back below the screen (by its own height) in 0.3 s, then leaves the
    // window and the caller, runs the block and is released.
    void slideOut(std::function<void()> completion = {});
    // After confirm: leaves the window and the caller at once and is released.
    void removeAtOnce();

    int eType() const { return _eType; }
    RetakePopupViewControllerDelegate* _pDelegate() const { return delegate_.load(); }
    void set_pDelegate(RetakePopupViewControllerDelegate* delegate) { delegate_.store(delegate); }

    platform::View* pBottomView() const { return _pBottomView; }
    void setPBottomView(platform::View* view) { _pBottomView = view; }
    QSLabel* pLbTitle() const { return _pLbTitle; }
    void setPLbTitle(QSLabel* label) { _pLbTitle = label; }
    QSLabel* pLbInfo() const { return _pLbInfo; }
    void setPLbInfo(QSLabel* label) { _pLbInfo = label; }
    QSShadeButton* pCheckBtn() const { return _pCheckBtn; }
    void setPCheckBtn(QSShadeButton* button) { _pCheckBtn = button; }
    QSShadeButton* pCancelBtn() const { return _pCancelBtn; }
    void setPCancelBtn(QSShadeButton* button) { _pCancelBtn = button; }

    // The title and the text id of a type; false for a type outside the four.
    static bool textsForType(int type, QString* title, int* textId);

private:
    void fillTexts();
    void detach();

    const int _eType;
    std::atomic<RetakePopupViewControllerDelegate*> delegate_{nullptr};
    platform::View* _pBottomView = nullptr;
    QSLabel* _pLbTitle = nullptr;
    QSLabel* _pLbInfo = nullptr;
    QSShadeButton* _pCheckBtn = nullptr;
    QSShadeButton* _pCancelBtn = nullptr;
    bool answered_ = false;
};
