#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/controller/ViewController.h"

namespace platform {

class MailComposeViewController;

// Told how the composing ended; the presenter takes the composer down.
class MailComposeDelegate {
public:
    enum class Result { Cancelled, Sent, Failed };
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeController(MailComposeViewController* composer, Result result) = 0;
};

// A mail ready to go, shown with Send and Cancel. Sending hands the mail to the desktop's
// mail client as a mailto: address; without a mail client there is no composer at all.
class MailComposeViewController : public ViewController {
    Q_OBJECT

public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    static bool canSendMail();

    void setSubject(const QString& subject) { subject_ = subject; }
    QString subject() const { return subject_; }
    void setToRecipients(const QStringList& to) { to_ = to; }
    QStringList toRecipients() const { return to_; }
    void setCcRecipients(const QStringList& cc) { cc_ = cc; }
    QStringList ccRecipients() const { return cc_; }
    void setMessageBody(const QString& body, bool isHTML) {
        body_ = body;
        isHTML_ = isHTML;
    }
    QString messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }
    MailComposeDelegate* mailComposeDelegate() const { return delegate_; }
    void setMailComposeDelegate(MailComposeDelegate* delegate) { delegate_ = delegate; }

    // The address the desktop's mail client is given; empty copy addresses are left out.
    QUrl mailtoAddress() const;

    void loadView() override;
    void send();
    void cancel();

private:
    QString subject_;
    QStringList to_;
    QStringList cc_;
    QString body_;
    bool isHTML_ = false;
    MailComposeDelegate* delegate_ = nullptr;
};

}  // namespace platform
