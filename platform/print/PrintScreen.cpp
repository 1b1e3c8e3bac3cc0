#include "platform/print/PrintScreen.h"

#include "platform/print/PrintButtonRegistry.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"

namespace platform {

namespace {

// The parts each kind of screen shows; buttons are made through the registry by class name.
struct ElementSpec {
    const char* name;
    const char* kind;  // "Button", "Label", "View"
};

std::vector<ElementSpec> specsFor(const QString& kind) {
    if (kind == QLatin1String("ProductSelection")) {
        return {{"carousel", "View"},       {"cancelButton", "Button"},   {"previewButton", "Button"},
                {"frameLabel", "Label"},    {"canvasLabel", "Label"},     {"metalLabel", "Label"},
                {"woodLabel", "Label"},     {"otherLabel", "Label"},      {"priceSizeView", "View"},
                {"shippingBackground", "View"}, {"priceLabel", "Label"}, {"internationalLabel", "Label"}};
    }
    if (kind == QLatin1String("MoveScale")) return {{"previewButton", "Button"}, {"buttonBar", "View"}};
    if (kind == QLatin1String("Address")) return {{"cartButton", "Button"}};
    if (kind == QLatin1String("LogIn")) return {{"loginButton", "Button"}};
    if (kind == QLatin1String("Registration")) return {{"previewButton", "Button"}};
    if (kind == QLatin1String("Cart")) return {{"buyButton", "Button"}};
    if (kind == QLatin1String("OrderProcessing")) return {{"cancelButton", "Button"}};
    return {};
}

}  // namespace

PrintScreen::PrintScreen(const QString& kind) : kind_(kind) { setTitle(kind); }

void PrintScreen::addElement(const QString& name, View* element) {
    if (!element) return;
    view()->addSubview(element);
    elements_.insert(name, element);
}

void PrintScreen::viewDidLoad() {
    double y = 70;
    for (const ElementSpec& spec : specsFor(kind_)) {
        const QRectF frame(10, y, 120, 30);
        y += 34;
        const QString kindName = QString::fromLatin1(spec.kind);
        if (kindName == QLatin1String("Button")) {
            addElement(spec.name, PrintButtonRegistry::make(QStringLiteral("OSDKActionButton"), frame));
        } else if (kindName == QLatin1String("Label")) {
            auto* label = new Label();
            label->setFrame(frame);
            label->setText(QString::fromLatin1(spec.name));
            addElement(spec.name, label);
        } else {
            auto* box = new View();
            box->setFrame(frame);
            addElement(spec.name, box);
        }
    }
}

void PrintScreen::setLeftBarButton(View* button) {
    if (leftBarButton_) delete leftBarButton_;
    leftBarButton_ = button;
    if (button) view()->addSubview(button);
}

}  // namespace platform
