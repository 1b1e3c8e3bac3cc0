#include "platform/print/PrintOrderComponent.h"

#include "platform/controller/NavigationController.h"
#include "platform/print/PrintOrderDelegate.h"
#include "platform/print/PrintScreen.h"
#include "platform/view/View.h"

namespace platform {

PrintOrderComponent::PrintOrderComponent()
    : productSelection_(new PrintScreen(QStringLiteral("ProductSelection"))),
      navigation_(new NavigationController(productSelection_)) {}

PrintOrderComponent::~PrintOrderComponent() = default;

void PrintOrderComponent::start(const Image& picture) {
    picture_ = picture;
    productSelection_->view();
    if (delegate_) delegate_->ordanaViewWillShow(this, {{QStringLiteral("view"), productSelection_->kind()}});
}

PrintScreen* PrintOrderComponent::topScreen() const {
    return dynamic_cast<PrintScreen*>(navigation_->topViewController());
}

void PrintOrderComponent::showScreen(PrintScreen* screen) {
    screen->view();
    navigation_->pushViewController(screen, false);
    if (delegate_) delegate_->ordanaViewWillShow(this, {{QStringLiteral("view"), screen->kind()}});
}

void PrintOrderComponent::showPopUp(View* popUp, const QString& kind) {
    popUp->setObjectName(kind);
    if (delegate_) {
        delegate_->ordanaViewWillShowPopUp(
            this, {{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(popUp))}});
    }
}

}  // namespace platform
