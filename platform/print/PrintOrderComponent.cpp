/*
 * Runs the print flow: holds the navigation, the picture and the styling that the screens read,
 * and tells a delegate what is coming up. A screen is attached, has its view loaded, is announced
 * to the delegate and only then refreshed, so styling set by the delegate during the announcement
 * takes effect at once. Escape is caught by a filter on the whole application.
 */
#include "platform/print/PrintOrderComponent.h"

#include "platform/controller/NavigationController.h"
#include "platform/print/PrintOrderDelegate.h"
#include "platform/print/PrintScreen.h"
#include "platform/view/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace platform {

namespace {

// Escape, wherever it is pressed while the component is shown, leaves it.
class EscapeWatcher : public QObject {
public:
    // Installed on the application, the filter sees key presses whichever object they are meant
    // for. Qt removes it when this object is destroyed.
    explicit EscapeWatcher(PrintOrderComponent* component) : component_(component) {
        if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        NavigationController* navigation = component_->navigationController();
        // Escape is swallowed only while the navigation is presented; at other times it goes on to
        // its receiver.
        if (!navigation || !navigation->presentingViewController()) return QObject::eventFilter(watched, event);
        component_->close();
        return true;
    }

private:
    PrintOrderComponent* component_;
};

}  // namespace

// Members are initialised in the order the class declares them: productSelection_ must stay ahead
// of navigation_, which takes it as its root.
PrintOrderComponent::PrintOrderComponent()
    : productSelection_(new PrintScreen(QStringLiteral("ProductSelection"))),
      navigation_(new NavigationController(productSelection_)),
      escapeWatcher_(std::make_unique<EscapeWatcher>(this)) {
    productSelection_->attach(this);
}

PrintOrderComponent::~PrintOrderComponent() {
    // A navigation still shown belongs to the screen presenting it, which deletes it.
    if (navigation_ && !navigation_->presentingViewController()) delete navigation_.data();
}

void PrintOrderComponent::start(const Image& picture) {
    picture_ = picture;
    // Called for its effect: the view is loaded here so that the screen's elements exist when the
    // delegate is told.
    productSelection_->view();
    if (delegate_) delegate_->ordanaViewWillShow(this, {{QStringLiteral("view"), productSelection_->kind()}});
    productSelection_->refreshBar();
}

void PrintOrderComponent::close() {
    if (navigation_ && navigation_->presentingViewController()) navigation_->presentingViewController()->dismissViewController(true);
}

PrintScreen* PrintOrderComponent::topScreen() const {
    // Null when the top of the stack is a screen of another type, since the navigation can hold
    // those too.
    return dynamic_cast<PrintScreen*>(navigation_->topViewController());
}

void PrintOrderComponent::showScreen(PrintScreen* screen) {
    screen->attach(this);
    screen->view();
    navigation_->pushViewController(screen, false);
    if (delegate_) delegate_->ordanaViewWillShow(this, {{QStringLiteral("view"), screen->kind()}});
    screen->refreshBar();
}

void PrintOrderComponent::showPopUp(View* popUp, const QString& kind) {
    // The kind travels as the object name because info["view"] carries the pop-up's pointer, not a
    // string as it does for screens.
    popUp->setObjectName(kind);
    if (delegate_) {
        delegate_->ordanaViewWillShowPopUp(
            this, {{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(popUp))}});
    }
}

}  // namespace platform
