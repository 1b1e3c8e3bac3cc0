#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/controller/ViewController.h"

namespace platform {

class MailComposeViewController;
class TextView;

// Told how the composing ended; the presenter takes the composer down.
class MailComposeDelegate {
public:
    enum class Result { Cancelled, Sent, Failed };
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeController(MailComposeViewController* composer, Result result) = 0;
};

// A mail shown with its recipients, copy recipients, subject and body, each of which the user
// can edit, and Send and Cancel. Send hands the mail to the desktop's mail client: a mail with
// an attachment as a written message (.eml), one without as a mailto: address. Where no mail
// client takes it, the delegate hears Failed.
class MailComposeViewController : public ViewController {
    Q_OBJECT

public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    static bool canSendMail();
    // What a delegate shows when it hears Failed.
    static void showNotSentAlert();

    void setSubject(const QString& subject) { subject_ = subject; }
    QString subject() const;
    void setToRecipients(const QStringList& to) { to_ = to; }
    QStringList toRecipients() const;
    void setCcRecipients(const QStringList& cc) { cc_ = cc; }
    QStringList ccRecipients() const;
    void setMessageBody(const QString& body, bool isHTML) {
        body_ = body;
        isHTML_ = isHTML;
    }
    QString messageBody() const;
    bool isHTML() const { return isHTML_; }
    void addAttachmentData(const QByteArray& data, const QString& mimeType, const QString& fileName);
    MailComposeDelegate* mailComposeDelegate() const { return delegate_; }
    void setMailComposeDelegate(MailComposeDelegate* delegate) { delegate_ = delegate; }

    // The address the desktop's mail client is given; empty copy addresses are left out.
    QUrl mailtoAddress() const;

    void loadView() override;
    void send();
    void cancel();
    bool isSending() const { return sending_; }

    // The editable fields, once the view is loaded.
    TextView* toField() const { return toField_; }
    TextView* ccField() const { return ccField_; }
    TextView* subjectField() const { return subjectField_; }
    TextView* bodyField() const { return bodyField_; }

private:
    TextView* addField(View* root, const QString& caption, const QString& text, double y, double height);
    bool handOff() const;
    void followEdits();
    void finish(MailComposeDelegate::Result result);

    QString subject_;
    QStringList to_;
    QStringList cc_;
    QString body_;
    bool isHTML_ = false;
    QByteArray attachment_;
    QString attachmentType_;
    QString attachmentName_;
    bool sending_ = false;
    MailComposeDelegate* delegate_ = nullptr;
    TextView* toField_ = nullptr;
    TextView* ccField_ = nullptr;
    TextView* subjectField_ = nullptr;
    TextView* bodyField_ = nullptr;
};

}  // namespace platform
