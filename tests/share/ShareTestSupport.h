#pragma once

#include <QImage>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Image.h"
#include "platform/UserDefaults.h"
#include "platform/accounts/AccountStore.h"
#include "platform/controller/AlertController.h"
#include "platform/mail/MailClient.h"
#include "platform/securestore/InMemorySecureStore.h"
#include "platform/view/TextView.h"
#include "share/ShareSettings.h"
#include "share/TwitterEngine.h"
#include "tests/foundation/LoopbackHttpServer.h"

namespace testing_support {

// One colour all over, in a format without transparency, so tests can tell pictures apart by size
// or by colour.
inline platform::Image solidPicture(int width, int height, QColor colour = QColor(200, 40, 90)) {
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(colour);
    return platform::Image(pixels);
}

// As the keyboard would: the field emptied, then the text typed in.
inline void typeInto(platform::TextView* field, const QString& text) {
    field->setText(QString());
    field->insertText(text);
}

// A keyring in memory, both services pointed at a loopback server (for this process only),
// a mail program that takes every mail unless told otherwise, and helpers to add accounts.
// What the share code keeps in the settings and in its shared engines is cleared before and
// after each test.
class ShareFixtureBase {
public:
    // The members are built before this body runs, so the loopback server can already give its
    // address. The old state is forgotten first, while the shared store has not yet been replaced.
    ShareFixtureBase() : secure(std::make_shared<platform::InMemorySecureStore>()) {
        forgetShareState();
        platform::SecureStore::setShared(secure);
        ShareSettings::overrideForThisProcess(QStringLiteral("TwitterHost"), server.baseUrl());
        ShareSettings::overrideForThisProcess(QStringLiteral("FacebookGraphHost"), server.baseUrl());
        ShareSettings::overrideForThisProcess(QStringLiteral("FacebookAppId"), QStringLiteral("4242"));
        ShareSettings::overrideForThisProcess(QStringLiteral("TwitterConsumerKey"), kConsumerKey);
        ShareSettings::overrideForThisProcess(QStringLiteral("TwitterConsumerSecret"), kConsumerSecret);
        // Notes what kind was asked for and answers at once. mailProgram is read at the time of
        // the question, so a test can change it after the fixture is built.
        platform::MailClient::setFinder([this](const QString& kind, platform::MailClient::Answer answer) {
            mailKindsAsked.push_back(kind);
            answer(mailProgram);
        });
    }
    ~ShareFixtureBase() {
        // Pressing a button may bring up the next alert, so this repeats until none is left, but
        // at most eight times, so that an alert which keeps returning cannot hang the run.
        for (int i = 0; i < 8 && platform::AlertController::visibleAlert(); ++i)
            platform::AlertController::visibleAlert()->pressButton(0);
        platform::MailClient::setFinder({});
        for (const char* name : {"TwitterHost", "FacebookGraphHost", "FacebookAppId", "TwitterConsumerKey",
                                 "TwitterConsumerSecret"})
            ShareSettings::overrideForThisProcess(QString::fromLatin1(name), QString());
        platform::SecureStore::setShared(nullptr);
        forgetShareState();
    }

    // Works on the standard settings and the shared engine, which outlast a single test. The
    // time-out goes back to 60000 because a test may have shortened it.
    static void forgetShareState() {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        for (const char* key : {"Accounts/twitter", "Accounts/facebook", "Accounts/twitter_refused",
                                "Accounts/facebook_refused", "FaceBook_Checked", "Twitter_Checked", "Email_Checked",
                                "Insta_Checked", "Share/TwitterHost", "Share/FacebookGraphHost"})
            defaults.remove(QString::fromLatin1(key));
        TwitterEngine::sharedInstance().set_TwitterAccount({});
        TwitterEngine::sharedInstance().setTimeout(60000);
    }

    // Token and secret are made from the user name, so a test can tell whose they are: for ann
    // they are token-ann and secret-ann.
    void addAccount(const QString& type, const QString& userName) {
        platform::AccountStore().addAccount({type, userName},
                                            {QStringLiteral("token-") + userName, QStringLiteral("secret-") + userName},
                                            {});
    }

    static inline const QString kConsumerKey = QStringLiteral("consumer-key");
    static inline const QString kConsumerSecret = QStringLiteral("consumer-secret");

    std::shared_ptr<platform::InMemorySecureStore> secure;
    LoopbackHttpServer server;
    // What the mail finder answers; a test sets it to false to have no program take the mail.
    bool mailProgram = true;
    std::vector<QString> mailKindsAsked;
};

}  // namespace testing_support
