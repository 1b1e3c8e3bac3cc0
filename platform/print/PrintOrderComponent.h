#pragma once

#include <QColor>
#include <QPointer>
#include <memory>

#include "platform/Image.h"
#include "platform/view/Font.h"

namespace platform {

class NavigationController;
class PrintOrderDelegate;
class PrintScreen;
class View;
class ViewController;

// A stand-in for the print-ordering component: a navigation of its own screens that starts at
// product selection with the one picture it is given. It takes no orders: no addresses, log-ins
// or payments are collected or kept. Its first screen's cancel control and the Escape key leave
// it, back to the screen that presented it.
class PrintOrderComponent {
public:
    PrintOrderComponent();
    ~PrintOrderComponent();

    NavigationController* navigationController() const { return navigation_; }
    PrintScreen* productSelection() const { return productSelection_; }
    void setDelegate(PrintOrderDelegate* delegate) { delegate_ = delegate; }
    void start(const Image& picture);
    Image picture() const { return picture_; }

    void setBarTint(const QColor& colour) { barTint_ = colour; }
    QColor barTint() const { return barTint_; }
    void setBarTitleStyle(const QColor& colour, const Font& font) { titleColour_ = colour, titleFont_ = font; }
    QColor barTitleColour() const { return titleColour_; }
    Font barTitleFont() const { return titleFont_; }
    void setPopUpLabelStyle(const QColor& colour, const Font& font) { popUpColour_ = colour, popUpFont_ = font; }
    QColor popUpLabelColour() const { return popUpColour_; }
    Font popUpLabelFont() const { return popUpFont_; }
    void setRotationLocked(bool locked) { rotationLocked_ = locked; }
    bool isRotationLocked() const { return rotationLocked_; }

    // Component's own navigation: tells the delegate, then shows the screen or pop-up.
    void showScreen(PrintScreen* screen);
    void showPopUp(View* popUp, const QString& kind);
    PrintScreen* topScreen() const;
    // Leaves the component: dismisses its navigation from the screen presenting it.
    void close();

private:
    PrintOrderDelegate* delegate_ = nullptr;
    PrintScreen* productSelection_ = nullptr;
    QPointer<NavigationController> navigation_;
    std::unique_ptr<QObject> escapeWatcher_;
    Image picture_;
    QColor barTint_;
    QColor titleColour_;
    Font titleFont_;
    QColor popUpColour_;
    Font popUpFont_;
    bool rotationLocked_ = false;
};

}  // namespace platform
