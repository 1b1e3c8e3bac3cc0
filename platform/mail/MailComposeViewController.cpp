#include "platform/mail/MailComposeViewController.h"

#include <QUrlQuery>

#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"

namespace platform {

MailComposeViewController::MailComposeViewController() = default;

MailComposeViewController::~MailComposeViewController() = default;

bool MailComposeViewController::canSendMail() {
    return DesktopServices::canOpenUrl(QUrl(QStringLiteral("mailto:")));
}

QUrl MailComposeViewController::mailtoAddress() const {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to_.join(','));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject_);
    QStringList cc;
    for (const QString& address : cc_)
        if (!address.isEmpty()) cc << address;
    if (!cc.isEmpty()) query.addQueryItem(QStringLiteral("cc"), cc.join(','));
    query.addQueryItem(QStringLiteral("body"), body_);
    url.setQuery(query);
    return url;
}

void MailComposeViewController::loadView() {
    const QSizeF size = DeviceProfile::current().screenBounds().size();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    root->setBackgroundColor(Qt::white);
    auto* subject = new Label(QRectF(16, 60, size.width() - 32, 30));
    subject->setText(subject_);
    root->addSubview(subject);
    auto* body = new Label(QRectF(16, 100, size.width() - 32, 60));
    body->setText(body_);
    root->addSubview(body);
    auto* cancelButton = new Button(QRectF(8, 20, 80, 30));
    cancelButton->setTitle(QStringLiteral("Cancel"));
    cancelButton->setTitleColor(Qt::blue);
    cancelButton->addAction(TouchUpInside, [this](Control*) { cancel(); });
    root->addSubview(cancelButton);
    auto* sendButton = new Button(QRectF(size.width() - 88, 20, 80, 30));
    sendButton->setTitle(QStringLiteral("Send"));
    sendButton->setTitleColor(Qt::blue);
    sendButton->addAction(TouchUpInside, [this](Control*) { send(); });
    root->addSubview(sendButton);
    setView(root);
}

void MailComposeViewController::send() {
    const bool handedOver = DesktopServices::openUrl(mailtoAddress());
    if (!handedOver) MX_TRACE_FAILED();
    if (delegate_)
        delegate_->mailComposeController(this, handedOver ? MailComposeDelegate::Result::Sent
                                                          : MailComposeDelegate::Result::Failed);
}

void MailComposeViewController::cancel() {
    if (delegate_) delegate_->mailComposeController(this, MailComposeDelegate::Result::Cancelled);
}

}  // namespace platform
