/*
 * Builds the screens of the print flow from a kind string, which picks the title, the page layout,
 * the bar's controls and the screen that follows. viewDidLoad lays out the bar and then one of
 * three pages, and keeps their main views by name in elements_ so that they can be found again.
 * Styling and picture come from the component through refreshBar, so a screen has to be attached
 * before they show. Moving on and leaving are handed to the component, which works the navigation.
 */
#include "platform/print/PrintScreen.h"

#include "platform/controller/NavigationController.h"
#include "platform/print/PrintButtonRegistry.h"
#include "platform/print/PrintOrderComponent.h"
#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"

namespace platform {

namespace {

constexpr double kBarButtonWidth = 44;
constexpr double kMargin = 16;
const QColor kPage(250, 250, 250);
const QColor kText(60, 60, 60);

struct KindText {
    const char* kind;
    const char* title;
    const char* next;  // the screen the bar's right control leads to; none on the last
};

// Following next from ProductSelection gives MoveScale, Address, Cart and OrderProcessing, where
// the null ends the flow. LogIn and Registration also lead to Cart, but no entry leads to them. A
// kind added here may also need a case in forwardName and viewDidLoad.
const std::vector<KindText>& kinds() {
    static const std::vector<KindText> table = {
        {"ProductSelection", "Choose a print", "MoveScale"}, {"MoveScale", "Move and scale", "Address"},
        {"Address", "Address", "Cart"},                        {"LogIn", "Log in", "Cart"},
        {"Registration", "Register", "Cart"},                  {"Cart", "Cart", "OrderProcessing"},
        {"OrderProcessing", "Order", nullptr}};
    return table;
}

// The result points into the static table and stays valid; an unknown kind gives null, which
// callers have to check.
const KindText* textFor(const QString& kind) {
    for (const KindText& entry : kinds()) {
        if (kind == QLatin1String(entry.kind)) return &entry;
    }
    return nullptr;
}

// The named control of each kind that leads on (the styler may give it the bar's back place).
QString forwardName(const QString& kind) {
    if (kind == QLatin1String("Address")) return QStringLiteral("cartButton");
    if (kind == QLatin1String("LogIn")) return QStringLiteral("loginButton");
    if (kind == QLatin1String("Cart")) return QStringLiteral("buyButton");
    if (kind == QLatin1String("OrderProcessing")) return QString();
    // Covers ProductSelection, MoveScale and Registration, and also a kind the table does not
    // know.
    return QStringLiteral("previewButton");
}

Label* makeLabel(const QRectF& frame, const QString& text, double size, const QColor& colour) {
    auto* label = new Label(frame);
    label->setFont(Font::systemFont(size));
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setNumberOfLines(0);
    label->setText(text);
    return label;
}

}  // namespace

PrintScreen::PrintScreen(const QString& kind) : kind_(kind) {
    const KindText* text = textFor(kind);
    // An unknown kind serves as its own title.
    setTitle(text ? QString::fromLatin1(text->title) : kind);
}

// A null element is skipped. Without a parent in into, the element goes straight onto the screen's
// view.
void PrintScreen::addElement(const QString& name, View* element, View* into) {
    if (!element) return;
    (into ? into : view())->addSubview(element);
    elements_.insert(name, element);
}

// Gives null when no factory is registered for the class or the factory makes nothing. The page is
// then built without that button, so callers check the result before adding an action.
View* PrintScreen::makeButton(const QString& name, const QString& className, const QRectF& frame, View* into) {
    Button* button = PrintButtonRegistry::make(className, frame);
    if (!button) return nullptr;
    addElement(name, button, into);
    return button;
}

void PrintScreen::viewDidLoad() {
    view()->setBackgroundColor(kPage);
    buildBar();
    if (kind_ == QLatin1String("ProductSelection")) {
        buildProductSelection();
    } else if (kind_ == QLatin1String("MoveScale")) {
        buildPicturePage();
    } else {
        // Every other kind, an unknown one included, gets the plain note page.
        buildNotePage();
    }
}

void PrintScreen::buildBar() {
    const double width = view()->bounds().width();
    bar_ = new View(QRectF(0, 0, width, kBarHeight));
    bar_->setBackgroundColor(QColor(82, 68, 110));
    // The title leaves 44 free at both ends for the controls: on a width of 320 it is 232 wide.
    barTitle_ = new Label(QRectF(kBarButtonWidth, 0, width - 2 * kBarButtonWidth, kBarHeight));
    barTitle_->setTextAlignment(Qt::AlignHCenter);
    bar_->addSubview(barTitle_);
    view()->addSubview(bar_);
    const QRectF left(8, (kBarHeight - 27) / 2, 31, 27);
    // Mirrors the left place: on a width of 320 the control starts at 281 and ends at 312, 8 short
    // of the edge.
    const QRectF right(width - 8 - 31, (kBarHeight - 27) / 2, 31, 27);
    // The first screen and the last one are left by their cancel control; the others go back.
    if (kind_ == QLatin1String("ProductSelection") || kind_ == QLatin1String("OrderProcessing")) {
        auto* cancel = dynamic_cast<Button*>(makeButton(QStringLiteral("cancelButton"), QStringLiteral("OSDKCancelButton"), left, bar_));
        if (cancel) cancel->addAction(TouchUpInside, [this](Control*) { close(); });
    }
    const QString forward = forwardName(kind_);
    // MoveScale has its forward control in the bottom bar that buildPicturePage makes, so a second
    // one under the same name is not wanted here. OrderProcessing has no forward name.
    if (forward.isEmpty() || kind_ == QLatin1String("MoveScale")) return;
    auto* next = dynamic_cast<Button*>(makeButton(forward, QStringLiteral("OSDKActionButton"), right, bar_));
    if (next) next->addAction(TouchUpInside, [this](Control*) { goForward(); });
}

void PrintScreen::buildProductSelection() {
    const QRectF page = view()->bounds();
    const double carouselHeight = std::round(page.height() * 0.5);
    auto* carousel = new View(QRectF(0, kBarHeight, page.width(), carouselHeight));
    addElement(QStringLiteral("carousel"), carousel);
    auto* picture = new ImageView(carousel->bounds().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    picture->setContentMode(ContentMode::AspectFit);
    // refreshBar finds the image view by this name and puts the component's picture into it;
    // buildPicturePage uses the same name for the same reason.
    addElement(QStringLiteral("picture"), picture, carousel);

    const char* materials[][2] = {{"frameLabel", "Frame"}, {"canvasLabel", "Canvas"}, {"metalLabel", "Metal"},
                                  {"woodLabel", "Wood"},   {"otherLabel", "Other"}};
    // Five equal columns, one for each material: on a width of 320 each is 64 wide and the last
    // starts at 256.
    const double cell = page.width() / 5;
    const double rowY = carousel->frame().bottom() + kMargin;
    for (int i = 0; i < 5; ++i) {
        addElement(QString::fromLatin1(materials[i][0]),
                   makeLabel(QRectF(cell * i, rowY, cell, 30), QString::fromLatin1(materials[i][1]), 15, kText));
    }
    auto* priceSize = new View(QRectF(0, rowY + 30 + kMargin, page.width(), 64));
    priceSize->setBackgroundColor(QColor(82, 68, 110));
    addElement(QStringLiteral("priceSizeView"), priceSize);
    // Positions inside the strip count from its own top: the price line covers 6 to 32, and the
    // shipping row starts at 32 and ends at 60, within the height of 64.
    addElement(QStringLiteral("priceLabel"),
               makeLabel(QRectF(kMargin, 6, page.width() - 2 * kMargin, 26), QStringLiteral("Prices are shown when ordering is set up"), 17, Qt::white),
               priceSize);
    auto* shipping = new View(QRectF(0, 32, page.width(), 28));
    addElement(QStringLiteral("shippingBackground"), shipping, priceSize);
    addElement(QStringLiteral("internationalLabel"),
               makeLabel(QRectF(kMargin, 32, page.width() - 2 * kMargin, 26), QStringLiteral("Shipping worldwide"), 17, Qt::white),
               priceSize);
}

void PrintScreen::buildPicturePage() {
    const QRectF page = view()->bounds();
    const double barHeight = 60;
    // The height leaves out the top bar, the bottom bar of 60 and a margin of 16 above and below,
    // so the picture touches neither bar.
    auto* picture = new ImageView(QRectF(kMargin, kBarHeight + kMargin, page.width() - 2 * kMargin,
                                         page.height() - kBarHeight - barHeight - 2 * kMargin));
    picture->setContentMode(ContentMode::AspectFit);
    addElement(QStringLiteral("picture"), picture);
    auto* buttons = new View(QRectF(0, page.height() - barHeight, page.width(), barHeight));
    buttons->setBackgroundColor(QColor(82, 68, 110));
    addElement(QStringLiteral("buttonBar"), buttons);
    // Centred in the bar, (60 - 44) / 2 = 8 from its top, and the same 8 from the right edge.
    auto* next = dynamic_cast<Button*>(makeButton(QStringLiteral("previewButton"), QStringLiteral("OSDKActionButton"),
                                                  QRectF(page.width() - 8 - 44, (barHeight - 44) / 2, 44, 44), buttons));
    if (next) next->addAction(TouchUpInside, [this](Control*) { goForward(); });
}

void PrintScreen::buildNotePage() {
    const QRectF page = view()->bounds();
    // The last screen speaks of an order already gone through, so its note is in the past tense;
    // the other note pages say that nothing is asked for.
    const QString note = kind_ == QLatin1String("OrderProcessing")
                             ? QStringLiteral("Nothing was ordered: print ordering is not set up on this machine.")
                             : QStringLiteral("Print ordering is not set up on this machine: nothing is asked for, sent or kept here.");
    addElement(QStringLiteral("note"), makeLabel(QRectF(kMargin, kBarHeight + 40, page.width() - 2 * kMargin, 80), note, 17, kText));
}

// The screen takes over the button and deletes the one it held before. Passing null just removes
// the old one.
void PrintScreen::setLeftBarButton(View* button) {
    if (leftBarButton_) delete leftBarButton_;
    leftBarButton_ = button;
    if (!button) return;
    (bar_ ? bar_ : view())->addSubview(button);
    // Keeps the button's own size and moves it to 8 from the left, centred in the height of the
    // bar.
    button->setFrame(QRectF(QPointF(8, (kBarHeight - button->bounds().height()) / 2), button->bounds().size()));
    // The standard back control takes the place of the screen's own one.
    for (View* element : elements_) {
        // Picks out the bar's controls by position: the cancel control at 8 lies left of 44 and is
        // hidden, while a forward control at 281 on a width of 320 stays. Hiding instead of
        // deleting keeps the pointers in elements_ usable.
        if (element != button && element->superview() == bar_ && element->frame().left() < kBarButtonWidth) element->setHidden(true);
    }
}

void PrintScreen::refreshBar() {
    // Does nothing until the bar is built and the component attached, so callers need not check
    // either.
    if (!bar_ || !component_) return;
    // A default QColor is invalid, which here means that no tint was set; the colour from buildBar
    // then stays. The title colour and font are treated alike, with a point size of 0 or less
    // counting as unset.
    if (component_->barTint().isValid()) bar_->setBackgroundColor(component_->barTint());
    if (component_->barTitleColour().isValid()) barTitle_->setTextColor(component_->barTitleColour());
    if (component_->barTitleFont().pointSize() > 0) barTitle_->setFont(component_->barTitleFont());
    barTitle_->setText(title());
    if (auto* picture = elementAs<ImageView>(QStringLiteral("picture"))) picture->setImage(component_->picture());
}

// Runs again when the screen returns to view, so styling or a picture changed in the meantime is
// taken up.
void PrintScreen::viewWillAppear(bool) { refreshBar(); }

void PrintScreen::goForward() {
    const KindText* text = textFor(kind_);
    // Ends quietly on the last screen, whose next is null, and for a kind without a table entry.
    if (!component_ || !text || !text->next) return;
    component_->showScreen(new PrintScreen(QString::fromLatin1(text->next)));
}

void PrintScreen::close() {
    if (component_) component_->close();
}

}  // namespace platform
