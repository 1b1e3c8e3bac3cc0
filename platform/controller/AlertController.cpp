/*
 * Builds a message box as one view tree and ties its life to the key window. Actions must be added
 * before the view loads, because loadView makes the buttons from the list as it stands then. show
 * puts the dimmed view on the window and notes the alert in a static slot; pressing a button
 * clears that slot, takes the view down, schedules deletion and then runs the handler.
 */
#include "platform/controller/AlertController.h"

#include <QPointer>

#include "platform/Trace.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
constexpr double kBoxWidth = 270;
constexpr double kMargin = 16;
constexpr double kButtonHeight = 44;

// A QPointer turns null when its alert is destroyed, so the slot cannot dangle. A second alert
// shown over the first takes the slot over.
QPointer<AlertController>& visibleSlot() {
    static QPointer<AlertController> alert;
    return alert;
}
}  // namespace

AlertController::AlertController(const QString& title, const QString& message) : title_(title), message_(message) {}

AlertController::~AlertController() = default;

void AlertController::addAction(const QString& title, ActionStyle style, std::function<void()> handler) {
    actions_.push_back({title, style, std::move(handler)});
}

void AlertController::loadView() {
    Window* window = Window::keyWindow();
    const QRectF screen = window ? window->bounds() : QRectF(0, 0, 320, 568);
    auto* dim = new View(screen);
    dim->setBackgroundColor(QColor(0, 0, 0, 102));

    // The height of 0 is a placeholder: the real frame is set once the wrapped text has been
    // measured at 238 points (270 less two margins of 16).
    auto* titleLabel = new Label(QRectF(kMargin, kMargin, kBoxWidth - 2 * kMargin, 0));
    titleLabel->setFont(Font::boldSystemFont(17));
    titleLabel->setTextAlignment(Qt::AlignHCenter);
    titleLabel->setNumberOfLines(0);
    titleLabel->setText(title_);
    titleLabel->setFrame(QRectF(kMargin, kMargin, kBoxWidth - 2 * kMargin,
                                titleLabel->sizeThatFits(QSizeF(kBoxWidth - 2 * kMargin, 0)).height()));
    auto* messageLabel = new Label();
    messageLabel->setFont(Font::systemFont(13));
    messageLabel->setTextAlignment(Qt::AlignHCenter);
    messageLabel->setNumberOfLines(0);
    messageLabel->setText(message_);
    const double messageHeight = messageLabel->sizeThatFits(QSizeF(kBoxWidth - 2 * kMargin, 0)).height();
    messageLabel->setFrame(QRectF(kMargin, titleLabel->frame().bottom() + 6, kBoxWidth - 2 * kMargin, messageHeight));

    const double buttonsTop = messageLabel->frame().bottom() + kMargin;
    // Two actions share one row, 135 points each. Any other number is stacked at full width, so
    // three take 132 points; with none, the height of one row is still kept.
    const bool sideBySide = actions_.size() == 2;
    const double rows = sideBySide ? 1 : double(std::max<size_t>(1, actions_.size()));
    auto* box = new View(QRectF(0, 0, kBoxWidth, buttonsTop + rows * kButtonHeight));
    box->setBackgroundColor(QColor(245, 245, 245));
    box->setCornerRadius(12);
    box->setClipsToBounds(true);
    box->addSubview(titleLabel);
    box->addSubview(messageLabel);
    for (size_t i = 0; i < actions_.size(); ++i) {
        const double width = sideBySide ? kBoxWidth / 2 : kBoxWidth;
        const double x = sideBySide ? width * double(i) : 0;
        const double y = buttonsTop + (sideBySide ? 0 : kButtonHeight * double(i));
        auto* button = new Button(QRectF(x, y, width, kButtonHeight));
        button->setTitle(actions_[i].title);
        button->setTitleColor(actions_[i].style == ActionStyle::Destructive ? QColor(220, 40, 40) : QColor(0, 110, 230));
        button->titleLabel()->setFont(actions_[i].style == ActionStyle::Cancel ? Font::boldSystemFont(17)
                                                                               : Font::systemFont(17));
        button->setBorderWidth(0.5);
        button->setBorderColor(QColor(200, 200, 200));
        const int index = int(i);
        button->addAction(TouchUpInside, [this, index](Control*) { pressButton(index); });
        box->addSubview(button);
        buttons_.push_back(button);
    }
    box->setCenter(screen.center());
    dim->addSubview(box);
    setView(dim);
}

void AlertController::show() {
    Window* window = Window::keyWindow();
    if (!window) {
        MX_TRACE_FAILED();
        return;
    }
    window->view()->addSubview(view());
    visibleSlot() = this;
    // The window owns the alert: when the alert's view goes with the window, so does the alert.
    connect(view(), &QObject::destroyed, this, &QObject::deleteLater, Qt::UniqueConnection);
}

// isViewLoaded() is asked first, so that a mere query does not build the view.
bool AlertController::isVisible() const { return isViewLoaded() && const_cast<AlertController*>(this)->view()->window(); }

void AlertController::pressButton(int index) {
    if (index < 0 || index >= int(actions_.size())) return;
    // The handler is copied out so that it stays valid even if the alert is destroyed while it
    // runs.
    std::function<void()> handler = actions_[size_t(index)].handler;
    // Cleared before the handler runs, and only if a later alert has not taken the slot, so a
    // handler that shows another alert keeps that one's entry.
    if (visibleSlot() == this) visibleSlot() = nullptr;
    view()->removeFromSuperview();
    deleteLater();
    if (handler) handler();
}

AlertController* AlertController::visibleAlert() {
    AlertController* alert = visibleSlot().data();
    return alert && alert->isVisible() ? alert : nullptr;
}

}  // namespace platform
