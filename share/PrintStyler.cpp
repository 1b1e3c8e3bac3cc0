/*
 * Recolours and relabels the print component in three passes. styleComponent() sets the bar and
 * pop-up label looks once for a whole order, restyleScreen() works on a screen that is about to
 * appear, and restylePopUp() does the same for two known pop-ups. Screens are matched by kind
 * against one table, which also names the element to resize when a back button is added. Elements
 * are looked up by name and skipped when absent, so a screen lacking one still gets the rest.
 */
#include "share/PrintStyler.h"

#include <QStringList>

#include "platform/controller/NavigationController.h"
#include "platform/print/PrintOrderComponent.h"
#include "platform/print/PrintScreen.h"
#include "platform/view/Control.h"
#include "platform/view/Font.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"
#include "share/OSDKCancelButton.h"

// Channels are fractions of 1: 0.32, 0.267 and 0.43 come to about 82, 68 and 110 out of 255.
const QColor PrintStyler::kMenuPurple = QColor::fromRgbF(0.32f, 0.267f, 0.43f, 1);
const QColor PrintStyler::kMenuOrange = QColor::fromRgbF(0.9764706f, 0.6745098f, 0.0156863f, 1);
const QColor PrintStyler::kMenuRed = QColor::fromRgbF(0.96f, 0.33f, 0.113f, 1);
const QColor PrintStyler::kCarouselGrey = QColor::fromRgbF(0.141f, 0.141f, 0.141f, 1);

namespace {

const QString kFontName = QStringLiteral("DINEngschriftStd");

// Each styled kind, with the button whose place the standard back button takes (none: keeps its own).
const QList<QPair<QString, QString>>& styledKinds() {
    // A kind missing from this table is left untouched by restyleScreen(); an empty second name
    // means no back button is added.
    static const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("ProductSelection"), QString()},
        {QStringLiteral("MoveScale"), QStringLiteral("previewButton")},
        {QStringLiteral("Address"), QStringLiteral("cartButton")},
        {QStringLiteral("LogIn"), QStringLiteral("loginButton")},
        {QStringLiteral("Registration"), QStringLiteral("previewButton")},
        {QStringLiteral("Cart"), QStringLiteral("buyButton")},
        {QStringLiteral("OrderProcessing"), QString()}};
    return kinds;
}

void setBackButtonBounds(platform::View* button) {
    if (button) button->setBounds(QRectF(0, 0, PrintStyler::kBackButtonWidth, PrintStyler::kBackButtonHeight));
}

void styleLabel(platform::Label* label, double size, const QColor& colour, bool upperCase) {
    if (!label) return;
    label->setFont(platform::Font(kFontName, size));
    label->setTextColor(colour);
    if (upperCase) label->setText(label->text().toUpper());
}

}  // namespace

bool PrintStyler::isStyledKind(const QString& kind) {
    for (const auto& entry : styledKinds()) {
        if (entry.first == kind) return true;
    }
    return false;
}

void PrintStyler::styleComponent(platform::PrintOrderComponent& component) {
    component.setBarTint(kMenuPurple);
    component.setBarTitleStyle(Qt::white, platform::Font(kFontName, 24));
    component.setPopUpLabelStyle(kMenuPurple, platform::Font(kFontName, 15));
}

bool PrintStyler::restyleScreen(platform::PrintOrderComponent& component, const QString& kind) {
    platform::PrintScreen* screen = component.topScreen();
    // The kind must match the screen on top: asked for "Cart" while "Address" is on top, this
    // returns false and changes nothing.
    if (!screen || screen->kind() != kind || !isStyledKind(kind)) return false;
    screen->setTitle(screen->title().toUpper());
    for (const auto& entry : styledKinds()) {
        if (entry.first == kind && !entry.second.isEmpty()) giveBackButton(component, *screen, entry.second);
    }
    if (kind == QLatin1String("ProductSelection")) styleProductSelection(*screen);
    if (kind == QLatin1String("MoveScale")) {
        if (platform::View* bar = screen->element(QStringLiteral("buttonBar"))) bar->setBackgroundColor(kMenuPurple);
    }
    // True means the screen was accepted and its title upper-cased, even if some named elements
    // were not found.
    return true;
}

void PrintStyler::giveBackButton(platform::PrintOrderComponent& component, platform::PrintScreen& screen,
                                 const QString& buttonName) {
    // The named element is only resized, to 31 by 27. The new button is a separate one and goes
    // into the screen's left bar slot.
    setBackButtonBounds(screen.element(buttonName));
    auto* back = new OSDKCancelButton(QRectF(0, 0, kBackButtonWidth, kBackButtonHeight));
    platform::NavigationController* navigation = component.navigationController();
    // Pressing it pops the component's own navigation stack, with animation, one screen back.
    back->addAction(platform::TouchUpInside,
                    [navigation](platform::Control*) { navigation->popViewController(true); });
    screen.setLeftBarButton(back);
}

void PrintStyler::styleProductSelection(platform::PrintScreen& screen) {
    if (platform::View* carousel = screen.element(QStringLiteral("carousel"))) carousel->setBackgroundColor(kCarouselGrey);
    setBackButtonBounds(screen.element(QStringLiteral("cancelButton")));
    setBackButtonBounds(screen.element(QStringLiteral("previewButton")));
    // These labels share one look: 15 point, purple, upper case.
    for (const char* name : {"frameLabel", "canvasLabel", "metalLabel", "woodLabel", "otherLabel"}) {
        styleLabel(screen.elementAs<platform::Label>(QString::fromLatin1(name)), 15, kMenuPurple, true);
    }
    if (platform::View* price = screen.element(QStringLiteral("priceSizeView"))) price->setBackgroundColor(kMenuPurple);
    if (platform::View* shipping = screen.element(QStringLiteral("shippingBackground"))) shipping->setHidden(true);
    // The price keeps its text as it is, while the international label below is upper-cased.
    styleLabel(screen.elementAs<platform::Label>(QStringLiteral("priceLabel")), 17, kMenuOrange, false);
    styleLabel(screen.elementAs<platform::Label>(QStringLiteral("internationalLabel")), 17, Qt::white, true);
}

bool PrintStyler::restylePopUp(platform::View* popUp) {
    if (!popUp) return false;
    // Pop-ups are told apart by object name. Null or another name returns false with nothing
    // changed.
    const QString kind = popUp->objectName();
    if (kind != QLatin1String("ShippingDiscountPopUp") && kind != QLatin1String("CheckOutPopUp")) return false;
    popUp->setBackgroundColor(kMenuPurple);
    return true;
}
