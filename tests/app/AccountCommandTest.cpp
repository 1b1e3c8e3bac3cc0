/*
 * Runs the account options of the command line inside the test process, with a keyring in memory,
 * and checks exit codes, printed lines and what gets stored where. The fixture feeds typed answers
 * to the prompts and collects output in string lists that the tests read after a run. Account
 * names live in the standard user defaults and secrets in the keyring, so both are cleared around
 * a test. Exit code 0 means done, 1 that the request failed and 2 that the words were malformed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "app/AccountCommand.h"
#include "platform/UserDefaults.h"
#include "platform/accounts/AccountStore.h"
#include "platform/securestore/InMemorySecureStore.h"

namespace {

// The account options with a keyring in memory: lines typed in answer the prompts.
class AccountCommandTest : public ::testing::Test {
protected:
    AccountCommandTest() { install(std::make_shared<platform::InMemorySecureStore>()); }
    ~AccountCommandTest() override {
        platform::SecureStore::setShared(nullptr);
        forgetAccounts();
    }
    // Starts over with the given keyring. The remembered names go as well, since they are kept
    // outside the keyring and would otherwise outlive the secrets they belong to.
    void install(std::shared_ptr<platform::InMemorySecureStore> store) {
        forgetAccounts();
        keyring = std::move(store);
        platform::SecureStore::setShared(keyring);
    }
    static void forgetAccounts() {
        for (const char* key : {"Accounts/twitter", "Accounts/facebook"})
            platform::UserDefaults::standard().remove(QString::fromLatin1(key));
    }
    // Output lists are cleared first, so they describe the latest run alone. Answers are taken
    // from the front of typed, and a prompt beyond the last one gets an empty string.
    int run(const QStringList& words, QStringList typed = {}) {
        printed.clear();
        errors.clear();
        prompts.clear();
        const AccountCommand::Io io{[this, typed](const QString& prompt) mutable {
                                        prompts << prompt;
                                        return typed.isEmpty() ? QString() : typed.takeFirst();
                                    },
                                    [this](const QString& line) { printed << line; },
                                    [this](const QString& line) { errors << line; }};
        // No test expects -1, so a command that returns without reporting an exit code makes the
        // comparison fail.
        int exitCode = -1;
        AccountCommand::run(QStringList{QStringLiteral("clonecam"), QStringLiteral("--account")} + words, io,
                            [&exitCode](int code) { exitCode = code; });
        return exitCode;
    }

    std::shared_ptr<platform::InMemorySecureStore> keyring;
    QStringList printed, errors, prompts;
};

TEST_F(AccountCommandTest, AddListAndRemoveKeepSecretsOnlyInTheKeyring) {
    EXPECT_EQ(run({"add", "twitter", "ann"}, {"tw-token", "tw-secret"}), 0);
    // A twitter account asks for a token and a token secret, a facebook account for a token alone.
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(run({"add", "facebook", "bob"}, {"fb-token"}), 0);
    EXPECT_EQ(prompts.size(), 1);

    const QMap<QString, QString> secrets = keyring->contents();
    EXPECT_EQ(platform::AccountSecret::parse(secrets.value("account/twitter/ann")).tokenSecret, QStringLiteral("tw-secret"));
    EXPECT_EQ(platform::AccountSecret::parse(secrets.value("account/facebook/bob")).token, QStringLiteral("fb-token"));
    // The file is read directly below, so pending settings have to be written out first.
    platform::UserDefaults::standard().synchronize();
    QFile settings(platform::UserDefaults::standard().path());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains("ann"));
    EXPECT_FALSE(written.contains("tw-token") || written.contains("tw-secret") || written.contains("fb-token"));

    EXPECT_EQ(run({"list"}), 0);
    EXPECT_EQ(printed, (QStringList{"twitter ann", "facebook bob"}));
    EXPECT_EQ(run({"list", "facebook"}), 0);
    EXPECT_EQ(printed, QStringList{"facebook bob"});

    EXPECT_EQ(run({"remove", "twitter", "ann"}), 0);
    EXPECT_FALSE(keyring->contents().contains("account/twitter/ann"));
    EXPECT_EQ(run({"list"}), 0);
    EXPECT_EQ(printed, QStringList{"facebook bob"});
    // The account is already gone, so removing it again is a failure and not a silent success.
    EXPECT_EQ(run({"remove", "twitter", "ann"}), 1);
    EXPECT_FALSE(errors.isEmpty());
}

TEST_F(AccountCommandTest, WithoutAKeyringItSaysSoAndStoresNothing) {
    // Passing false makes this keyring count as unavailable, which the command has to notice
    // before it stores the name.
    install(std::make_shared<platform::InMemorySecureStore>(false));
    EXPECT_EQ(run({"add", "twitter", "ann"}, {"tw-token", "tw-secret"}), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("No keyring is available"))) << errors[0].toStdString();
    EXPECT_TRUE(platform::AccountStore().userNames(QStringLiteral("twitter")).isEmpty());
    EXPECT_EQ(run({"list"}), 0);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(AccountCommandTest, MissingSecretsAndMalformedLinesStoreNothing) {
    // The token is given but its secret is empty: half an answer must not leave half an account
    // behind.
    EXPECT_EQ(run({"add", "twitter", "ann"}, {"tw-token", ""}), 1);
    EXPECT_EQ(run({"add", "facebook", "bob"}, {}), 1);
    EXPECT_TRUE(keyring->contents().isEmpty());
    // In turn: no verb, an unknown service, a missing name for add and for remove, and one word
    // too many for list.
    for (const QStringList& words : {QStringList{}, QStringList{"add", "mastodon", "x"}, QStringList{"add", "twitter"},
                                     QStringList{"remove", "facebook"}, QStringList{"list", "twitter", "extra"}}) {
        EXPECT_EQ(run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(errors.join('\n').contains(QStringLiteral("usage:")));
    }
    EXPECT_TRUE(AccountCommand::isRequested({"clonecam", "--account", "list"}));
    EXPECT_FALSE(AccountCommand::isRequested({"clonecam", "--device", "pad"}));
}

TEST_F(AccountCommandTest, AListedAccountWhoseSecretIsGoneIsMarked) {
    ASSERT_EQ(run({"add", "facebook", "bob"}, {"fb-token"}), 0);
    // Takes away the secret but not the remembered name, so the account is still listed, with a
    // remark.
    keyring->remove(QStringLiteral("account/facebook/bob"), {});
    EXPECT_EQ(run({"list", "facebook"}), 0);
    EXPECT_EQ(printed, QStringList{"facebook bob (no secret in the keyring)"});
}

}  // namespace
