/*
 * Tests outgoing mail on two levels. The composer builds a complete MIME message and can write it
 * to a folder for the desktop to open; the screen turns its edited fields into a mailto address
 * and reports the result to a delegate. Recording handlers stand in for the desktop, and the
 * messages are taken apart again at the blank line between headers and body.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/JpegCodec.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/mail/MailComposer.h"
#include "platform/view/TextView.h"
#include "tests/support/MainQueuePump.h"
#include <QUrlQuery>
#include "tests/share/MultipartBody.h"
#include "tests/share/ShareTestSupport.h"
#include "tests/support/TempDir.h"

using namespace testing_support;

namespace {

// A mail with untidy recipients: To holds only an empty entry, and Cc an empty one plus an address
// with spaces around it. In the message To must come out empty and Cc as the bare address.
platform::MailComposer pictureMail() {
    platform::MailComposer mail;
    mail.setSubject(QStringLiteral("Multiplo Picture"));
    mail.setToRecipients({QString()});
    mail.setCcRecipients({QString(), QStringLiteral(" friend@example.invalid ")});
    mail.setMessageBody(QStringLiteral("Image from Multiplo"));
    mail.addAttachmentData(platform::JpegCodec::encode(solidPicture(40, 30).pixels(), 0.9f),
                           QStringLiteral("image/jpeg"), QStringLiteral("Multiplo.jpg"));
    return mail;
}

// Looks only above the first blank line and returns the first header of that exact name. Splitting
// at the line feed leaves a carriage return on each line, which trimmed() removes. A missing
// header and an empty one both give an empty result.
QByteArray headerValue(const QByteArray& message, const QByteArray& name) {
    for (const QByteArray& line : message.left(message.indexOf("\r\n\r\n")).split('\n')) {
        if (line.startsWith(name + ":")) return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

TEST(MailComposer, TheMessageDropsEmptyRecipientsAndCarriesTheBodyAndThePicture) {
    const QByteArray message = pictureMail().mimeMessage();
    EXPECT_TRUE(headerValue(message, "To").isEmpty());
    EXPECT_EQ(headerValue(message, "Cc"), "friend@example.invalid");
    EXPECT_EQ(headerValue(message, "Subject"), "Multiplo Picture");

    const QByteArray head = message.left(message.indexOf("\r\n\r\n"));
    // The 4 skips the two line ends that separate the headers from the body. The parts come back
    // still in base64, so they are decoded before being compared.
    const QList<FormPart> parts = parseMultipart(headerValue(message, "Content-Type"), message.mid(head.size() + 4));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(parts[0].body), "Image from Multiplo");
    EXPECT_EQ(parts[1].contentType(), "image/jpeg");
    EXPECT_EQ(parts[1].fileName(), "Multiplo.jpg");
    EXPECT_EQ(platform::JpegCodec::readSize(QByteArray::fromBase64(parts[1].body)), QSize(40, 30));
}

// A line break inside a subject or recipient would start a new header line. The text "Bcc" may
// remain within a value, but no line of the header block may begin with it.
TEST(MailComposer, HeaderValuesCannotAddHeadersOfTheirOwn) {
    platform::MailComposer mail;
    mail.setSubject(QStringLiteral("Hi\r\nBcc: someone@example.invalid"));
    mail.setToRecipients({QStringLiteral("a@example.invalid\r\nBcc: b@example.invalid")});
    const QByteArray message = mail.mimeMessage();
    EXPECT_TRUE(headerValue(message, "Bcc").isEmpty());
    EXPECT_FALSE(message.left(message.indexOf("\r\n\r\n")).contains("\nBcc"));
}

TEST(MailComposer, HandOffWritesTheMessageAndOpensItWithTheDesktop) {
    TempDir folder;
    std::vector<QUrl> opened;
    platform::DesktopServices::setHandler([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    QString written;
    // The test does not create the outbox folder itself, and handOff reports the path of the
    // written file through its second argument.
    EXPECT_TRUE(pictureMail().handOff(folder.path() + QStringLiteral("/outbox"), &written));
    platform::DesktopServices::setHandler({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Subject: Multiplo Picture"));
}

}  // namespace

namespace {

// The composer screen: fields as the user left them go out; a mail no program takes is a
// failed send, never a sent one.
class MailComposeScreenTest : public ::testing::Test, public ShareFixtureBase, public platform::MailComposeDelegate {
protected:
    MailComposeScreenTest() {
        platform::DesktopServices::setHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        composer.setMailComposeDelegate(this);
        composer.setSubject(QStringLiteral("[Multiplo v2.3]"));
        composer.setToRecipients({QStringLiteral("support@example.invalid")});
        composer.setCcRecipients({QString()});
        composer.setMessageBody(QStringLiteral("Any Question : "), false);
        // Asking for the view after the values are set makes the fields exist before a test types
        // into them.
        composer.view();
    }
    ~MailComposeScreenTest() override { platform::DesktopServices::setHandler({}); }
    void mailComposeController(platform::MailComposeViewController*, Result result) override { results.push_back(result); }
    // Returns at the first result, so the list must be empty beforehand; an older result would end
    // the wait at once.
    bool sendAndWait() {
        composer.send();
        return pumpUntil([this] { return !results.empty(); });
    }

    platform::MailComposeViewController composer;
    std::vector<QUrl> opened;
    std::vector<Result> results;
};

// What is typed replaces the preset values: the support address is gone from the result, and the
// space after the comma between the two recipients is dropped.
TEST_F(MailComposeScreenTest, TheEditedRecipientsSubjectAndBodyGoToTheMailProgram) {
    typeInto(composer.toField(), QStringLiteral("ann@example.invalid, bob@example.invalid"));
    typeInto(composer.ccField(), QStringLiteral("cid@example.invalid"));
    typeInto(composer.subjectField(), QStringLiteral("Hello"));
    typeInto(composer.bodyField(), QStringLiteral("Three of me"));
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(results, std::vector<Result>{Result::Sent});
    // The desktop is asked once whether a program handles mailto addresses, and the mail goes out
    // as such an address.
    EXPECT_EQ(mailKindsAsked, std::vector<QString>{QStringLiteral("x-scheme-handler/mailto")});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("ann@example.invalid,bob@example.invalid"));
    const QUrlQuery query(opened[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject")), QStringLiteral("Hello"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cc")), QStringLiteral("cid@example.invalid"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body")), QStringLiteral("Three of me"));
}

// A send fails in two ways. With no mail program known, nothing is opened at all; with one known,
// the handler's false still turns the result into a failure.
TEST_F(MailComposeScreenTest, AMailNoProgramTakesIsReportedAsFailed) {
    mailProgram = false;
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(results, std::vector<Result>{Result::Failed});
    EXPECT_TRUE(opened.empty());

    mailProgram = true;
    // Without this the second wait would return on the first failure.
    results.clear();
    platform::DesktopServices::setHandler([](const QUrl&) { return false; });
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(results, std::vector<Result>{Result::Failed});
}

}  // namespace
