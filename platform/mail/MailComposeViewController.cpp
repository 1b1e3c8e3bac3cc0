/*
 * Shows an editable mail and passes it to the desktop when the user presses Send. The members hold
 * the mail: loadView fills the fields from them, and each edit is written back, so sending reads
 * the members and not the fields. Sending first asks MailClient for a suitable program, then hands
 * over a mailto: address or a written message, and both sending and cancelling end in finish,
 * which tells the delegate. The sending_ flag keeps a second Send or a Cancel from interfering
 * while the answer is awaited.
 */
#include "platform/mail/MailComposeViewController.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/AppPaths.h"
#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/mail/MailClient.h"
#include "platform/mail/MailComposer.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/TextView.h"
#include "platform/view/View.h"

namespace platform {

namespace {

constexpr double kMargin = 8;
constexpr double kCaptionWidth = 76;

// Commas, semicolons and whitespace all separate, in runs of any length, so "a, b;c" gives three
// entries and an empty field gives an empty list. The entries are not checked for being valid
// addresses.
QStringList addressesIn(const QString& text) {
    QStringList addresses;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
        addresses << part;
    return addresses;
}

}  // namespace

MailComposeViewController::MailComposeViewController() = default;

MailComposeViewController::~MailComposeViewController() = default;

bool MailComposeViewController::canSendMail() {
    return DesktopServices::canOpenUrl(QUrl(QStringLiteral("mailto:")));
}

void MailComposeViewController::showNotSentAlert() {
    auto* alert = new AlertController(QStringLiteral("Mail"),
                                      QStringLiteral("No mail program on this computer took the mail, so it was not sent."));
    alert->addAction(QStringLiteral("OK"), AlertController::ActionStyle::Cancel, {});
    alert->show();
}

QString MailComposeViewController::subject() const { return subject_; }

QStringList MailComposeViewController::toRecipients() const { return to_; }

QStringList MailComposeViewController::ccRecipients() const { return cc_; }

QString MailComposeViewController::messageBody() const { return body_; }

// What the user types replaces what the mail was made with.
void MailComposeViewController::followEdits() {
    // Needs all four fields to exist, so loadView calls this last of the field setup. By then they
    // hold their first text, and only later changes are written back to the members.
    toField_->setDidChange([this](TextView* field) { to_ = addressesIn(field->text()); });
    ccField_->setDidChange([this](TextView* field) { cc_ = addressesIn(field->text()); });
    subjectField_->setDidChange([this](TextView* field) { subject_ = field->text(); });
    bodyField_->setDidChange([this](TextView* field) { body_ = field->text(); });
}

void MailComposeViewController::addAttachmentData(const QByteArray& data, const QString& mimeType,
                                                  const QString& fileName) {
    // There is room for one attachment; a second call replaces the first.
    attachment_ = data;
    attachmentType_ = mimeType;
    attachmentName_ = fileName;
}

QUrl MailComposeViewController::mailtoAddress() const {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    QStringList to;
    // Blank entries are dropped so that the joined list has no empty places between commas.
    for (const QString& address : toRecipients())
        if (!address.trimmed().isEmpty()) to << address.trimmed();
    url.setPath(to.join(','));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject());
    QStringList cc;
    for (const QString& address : ccRecipients())
        if (!address.trimmed().isEmpty()) cc << address.trimmed();
    // Subject and body are added even when empty, but cc only when an address remains after
    // trimming.
    if (!cc.isEmpty()) query.addQueryItem(QStringLiteral("cc"), cc.join(','));
    query.addQueryItem(QStringLiteral("body"), messageBody());
    url.setQuery(query);
    return url;
}

TextView* MailComposeViewController::addField(View* root, const QString& caption, const QString& text, double y,
                                              double height) {
    const double width = root->bounds().width();
    auto* label = new Label(QRectF(kMargin, y, kCaptionWidth, 30));
    label->setText(caption);
    label->setTextColor(Qt::darkGray);
    root->addSubview(label);
    // The field starts right of the caption and stops one margin before the edge: with a width of
    // 320 it starts at 84 and is 320 - 16 - 76 = 228 wide, ending at 312.
    auto* field = new TextView(QRectF(kMargin + kCaptionWidth, y, width - 2 * kMargin - kCaptionWidth, height));
    field->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
    field->setText(text);
    root->addSubview(field);
    return field;
}

void MailComposeViewController::loadView() {
    const QSizeF size = DeviceProfile::current().screenBounds().size();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    root->setBackgroundColor(Qt::white);
    const auto joined = [](const QStringList& addresses) {
        QStringList kept;
        for (const QString& address : addresses)
            if (!address.trimmed().isEmpty()) kept << address.trimmed();
        return kept.join(QStringLiteral(", "));
    };
    // The rows are 30 high and start 36 apart, which leaves gaps of 6.
    toField_ = addField(root, QStringLiteral("To:"), joined(to_), 60, 30);
    ccField_ = addField(root, QStringLiteral("Cc:"), joined(cc_), 96, 30);
    subjectField_ = addField(root, QStringLiteral("Subject:"), subject_, 132, 30);
    // The body takes 40% of the screen height. On a screen 480 high it runs from 172 to 364, and
    // the attachment line below starts at 180 + 192 = 372, a gap of 8.
    bodyField_ = new TextView(QRectF(kMargin, 172, size.width() - 2 * kMargin, size.height() * 0.4));
    bodyField_->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
    bodyField_->setText(body_);
    root->addSubview(bodyField_);
    followEdits();
    if (!attachmentName_.isEmpty()) {
        auto* attached = new Label(QRectF(kMargin, 180 + size.height() * 0.4, size.width() - 2 * kMargin, 24));
        attached->setText(QStringLiteral("Attached: %1").arg(attachmentName_));
        attached->setTextColor(Qt::darkGray);
        root->addSubview(attached);
    }
    auto* cancelButton = new Button(QRectF(kMargin, 20, 80, 30));
    cancelButton->setTitle(QStringLiteral("Cancel"));
    cancelButton->setTitleColor(Qt::blue);
    cancelButton->addAction(TouchUpInside, [this](Control*) { cancel(); });
    root->addSubview(cancelButton);
    // 88 is the button's width of 80 plus the margin of 8, so its right edge lines up with the
    // fields.
    auto* sendButton = new Button(QRectF(size.width() - 88, 20, 80, 30));
    sendButton->setTitle(QStringLiteral("Send"));
    sendButton->setTitleColor(Qt::blue);
    sendButton->addAction(TouchUpInside, [this](Control*) { send(); });
    root->addSubview(sendButton);
    setView(root);
}

bool MailComposeViewController::handOff() const {
    // This test must agree with the one in send, which picks the kind of program to ask about;
    // otherwise the desktop would be asked about one form and given the other.
    if (attachment_.isEmpty()) return DesktopServices::openUrl(mailtoAddress());
    MailComposer mail;
    mail.setSubject(subject());
    mail.setToRecipients(toRecipients());
    mail.setCcRecipients(ccRecipients());
    mail.setMessageBody(messageBody());
    mail.addAttachmentData(attachment_, attachmentType_, attachmentName_);
    return mail.handOff(AppPaths::documents() + QStringLiteral("/Mail"));
}

// Asked first whether the desktop has a mail program at all: opening an address or a file
// succeeds as soon as the opener starts, even when nothing then takes the mail.
void MailComposeViewController::send() {
    // A second press while the first is still being answered would hand the mail over twice.
    if (sending_) return;
    sending_ = true;
    const QString kind = attachment_.isEmpty() ? QStringLiteral("x-scheme-handler/mailto") : QStringLiteral("message/rfc822");
    // The answer comes later, when the composer may already have been deleted; the QPointer is
    // then null and the answer is dropped.
    QPointer<MailComposeViewController> self(this);
    MailClient::find(kind, [self](bool found) {
        if (!self) return;
        // Without a program handOff is not called at all, so no message file is written. The mail
        // is read from the members at this point, so edits made while waiting are included.
        const bool handedOver = found && self->handOff();
        if (!handedOver) MX_TRACE("no mail program took the mail");
        self->finish(handedOver ? MailComposeDelegate::Result::Sent : MailComposeDelegate::Result::Failed);
    });
}

void MailComposeViewController::cancel() {
    // Once sending has begun, the pending answer will call finish; cancelling now would tell the
    // delegate a second result.
    if (sending_) return;
    finish(MailComposeDelegate::Result::Cancelled);
}

void MailComposeViewController::finish(MailComposeDelegate::Result result) {
    // Cleared before the delegate is told, so a composer that stays up after Failed can send
    // again. No member is touched after the delegate call, which leaves the delegate free to
    // delete the composer.
    sending_ = false;
    if (delegate_) delegate_->mailComposeController(this, result);
}

}  // namespace platform
