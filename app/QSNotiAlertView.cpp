#include "app/QSNotiAlertView.h"

#include "platform/Trace.h"
#include "platform/view/Button.h"
#include "platform/view/Font.h"
#include "platform/view/Label.h"
#include "platform/view/Window.h"

namespace {

constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;

platform::Label* makeText(const QString& text, const platform::Font& font, double width) {
    auto* label = new platform::Label(QRectF(0, 0, width, 0));
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(Qt::black);
    label->setText(text);
    label->setFrame(QRectF(0, 0, width, label->sizeThatFits(QSizeF(width, 0)).height()));
    return label;
}

}  // namespace

void QSNotiAlertView::showAlert(const QString& title, const QString& message, const QString& cancelButton,
                                const QStringList& otherButtons, Clicked clicked) {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        MX_TRACE_FAILED();
        return;
    }
    const QRectF screen = window->bounds();
    auto* shade = new platform::View(screen);
    shade->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.4));

    const double textWidth = kBoxWidth - 2 * kPadding;
    platform::Label* titleLabel = makeText(title, platform::Font::boldSystemFont(17), textWidth);
    platform::Label* messageLabel = makeText(message, platform::Font::systemFont(14), textWidth);
    titleLabel->setCenter(QPointF(kBoxWidth / 2, kPadding + titleLabel->bounds().height() / 2));
    const double messageTop = kPadding + titleLabel->bounds().height() + 6;
    messageLabel->setCenter(QPointF(kBoxWidth / 2, messageTop + messageLabel->bounds().height() / 2));
    const double buttonsTop = messageTop + messageLabel->bounds().height() + kPadding;

    auto* box = new platform::View(QRectF(0, 0, kBoxWidth, buttonsTop + kButtonHeight));
    box->setBackgroundColor(QColor(245, 245, 245));
    box->setCornerRadius(10);
    box->setClipsToBounds(true);
    box->setCenter(screen.center());
    box->addSubview(titleLabel);
    box->addSubview(messageLabel);

    QStringList titles{cancelButton};
    titles << otherButtons;
    const double buttonWidth = kBoxWidth / titles.size();
    for (int index = 0; index < titles.size(); ++index) {
        auto* button = new platform::Button(QRectF(index * buttonWidth, buttonsTop, buttonWidth, kButtonHeight));
        button->setTitle(titles[index]);
        button->setTitleColor(QColor(0, 122, 255));
        button->setBorderWidth(0.5);
        button->setBorderColor(QColor(200, 200, 200));
        QPointer<platform::View> alert(shade);
        button->addAction(platform::TouchUpInside, [this, alert, index, clicked](platform::Control*) {
            if (!alert) return;
            alert->removeFromSuperview();
            alert->deleteLater();
            if (current_ == alert) current_ = nullptr;
            if (clicked) clicked(index);
        });
        box->addSubview(button);
    }
    shade->addSubview(box);
    window->view()->addSubview(shade);
    current_ = shade;
}
