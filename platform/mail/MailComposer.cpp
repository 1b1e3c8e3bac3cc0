/*
 * Builds a multipart MIME message from the stored mail and opens it as a file with the desktop's
 * program. Text that goes into header lines is cleaned or encoded so it cannot break them, while
 * the body and the attachment travel as base64. handOff creates the folder, writes the complete
 * message and only then asks the desktop to open it.
 */
#include "platform/mail/MailComposer.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include "platform/Trace.h"
#include "platform/desktop/DesktopServices.h"

namespace platform {

namespace {

// Header text outside ASCII goes out as an RFC 2047 encoded word.
QByteArray headerText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    bool plain = true;
    // Line breaks also force the encoding, because a raw one would end the header early. "Hé"
    // becomes =?UTF-8?B?SMOp?=.
    for (const char c : utf8) plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '\r' && c != '\n';
    return plain ? utf8 : "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

QByteArray wrappedBase64(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // MIME allows at most 76 characters in a base64 line. 100 bytes encode to 136 characters,
    // giving lines of 76 and 60; empty data gives no lines.
    for (int i = 0; i < encoded.size(); i += 76) lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// File names and types come from the program, but stay inside their quotes and lines.
QString headerSafe(QString value) {
    return value.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

}  // namespace

void MailComposer::addAttachmentData(const QByteArray& data, const QString& mimeType, const QString& fileName) {
    // One attachment is kept, and a later call replaces it. Type and name are cleaned here because
    // mimeMessage writes them into headers unchanged.
    attachment_ = data;
    attachmentType_ = headerSafe(mimeType);
    attachmentName_ = headerSafe(fileName);
}

QString MailComposer::headerList(const QStringList& recipients) {
    QStringList kept;
    for (const QString& address : recipients) {
        const QString trimmed = headerSafe(address).trimmed();
        if (!trimmed.isEmpty()) kept.append(trimmed);
    }
    return kept.join(QStringLiteral(", "));
}

QByteArray MailComposer::mimeMessage() const {
    // The boundary must not occur inside a part. Both parts are base64, whose alphabet has no
    // hyphen, so no content line can match it.
    const QByteArray boundary = "----=_part_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray message;
    const QString to = headerList(to_);
    const QString cc = headerList(cc_);
    if (!to.isEmpty()) message += "To: " + to.toUtf8() + "\r\n";
    if (!cc.isEmpty()) message += "Cc: " + cc.toUtf8() + "\r\n";
    message += "Subject: " + headerText(subject_) + "\r\n";
    message += "MIME-Version: 1.0\r\nX-Unsent: 1\r\n";
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    message += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\n";
    message += "Content-Transfer-Encoding: base64\r\n\r\n" + wrappedBase64(body_.toUtf8());
    if (!attachment_.isEmpty()) {
        message += "--" + boundary + "\r\nContent-Type: " + attachmentType_.toUtf8() + "\r\n";
        message += "Content-Disposition: attachment; filename=\"" + attachmentName_.toUtf8() + "\"\r\n";
        message += "Content-Transfer-Encoding: base64\r\n\r\n" + wrappedBase64(attachment_);
    }
    // The two trailing hyphens mark the end of the last part; the separators before it lack them.
    message += "--" + boundary + "--\r\n";
    return message;
}

bool MailComposer::handOff(const QString& folder, QString* writtenPath) const {
    if (!QDir().mkpath(folder)) {
        MX_TRACE_FAILED();
        return false;
    }
    // The random number is padded to eight hex digits, so 0x2a gives mail_0000002a.eml.
    const QString path = QDir(folder).filePath(QStringLiteral("mail_%1.eml").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    QSaveFile file(path);
    const QByteArray message = mimeMessage();
    // QSaveFile puts the file at its path only on commit, so a failed write leaves no partial
    // message there. The commit must come before openUrl, or the program would find no file.
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size() || !file.commit()) {
        MX_TRACE_FAILED();
        return false;
    }
    // Set before opening, so the caller learns the path even when opening then fails.
    if (writtenPath) *writtenPath = path;
    return DesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace platform
