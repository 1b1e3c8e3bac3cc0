#pragma once

class RetakePopupViewController;

// The screen that shows the notice pop-up hears which button was pressed and acts itself.
class RetakePopupViewControllerDelegate {
public:
    virtual ~RetakePopupViewControllerDelegate() = default;
    // Cancel.
    virtual void onLeftButtonClicked(RetakePopupViewController* popup) = 0;
    // Confirm.
    virtual void onRightButtonClicked(RetakePopupViewController* popup) = 0;
};
