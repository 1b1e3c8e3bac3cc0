#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// A mail handed to the desktop's mail client: written as a MIME message (.eml) and opened
// with the program the desktop has for it. Empty recipients are dropped.
class MailComposer {
public:
    void setSubject(const QString& subject) { subject_ = subject; }
    void setToRecipients(const QStringList& recipients) { to_ = recipients; }
    void setCcRecipients(const QStringList& recipients) { cc_ = recipients; }
    void setMessageBody(const QString& body) { body_ = body; }
    void addAttachmentData(const QByteArray& data, const QString& mimeType, const QString& fileName);

    // The whole message as the mail client reads it.
    QByteArray mimeMessage() const;
    // Writes the message into the folder and opens it; false when either fails.
    bool handOff(const QString& folder, QString* writtenPath = nullptr) const;

private:
    static QString headerList(const QStringList& recipients);

    QString subject_;
    QStringList to_;
    QStringList cc_;
    QString body_;
    QByteArray attachment_;
    QString attachmentType_;
    QString attachmentName_;
};

}  // namespace platform
