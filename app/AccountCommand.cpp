/*
 * Turns the words after --account into one add, list or remove on the account store, with text
 * going out through the caller's Io and the outcome through an exit code. run chooses the branch;
 * a refused input ends at once, while accepted work ends in a callback from the store. No state is
 * kept between calls, so those callbacks carry copies of what they still need after run has
 * returned.
 */
#include "app/AccountCommand.h"

#include <memory>

#include "platform/accounts/AccountStore.h"

namespace {

using Result = platform::SecureStore::Result;

const QString kNoKeyring = QStringLiteral(
    "No keyring is available on this desktop, so nothing was stored. Start a keyring service "
    "(for example GNOME Keyring or KWallet) in the desktop session and try again.");

// Any type other than twitter reads as Facebook, so the result is right only for types that run
// has checked against knownTypes. A further known type would need its own branch here.
QString serviceName(const QString& type) {
    return type == QLatin1String("twitter") ? QStringLiteral("Twitter") : QStringLiteral("Facebook");
}

}  // namespace

bool AccountCommand::isRequested(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--account"));
}

QString AccountCommand::usage() {
    return QStringLiteral(
        "usage: --account add twitter|facebook NAME\n"
        "       --account list [twitter|facebook]\n"
        "       --account remove twitter|facebook NAME");
}

void AccountCommand::run(const QStringList& arguments, const Io& io, Finished finished) {
    // Without the option indexOf gives -1 and the whole list would be taken as words, so
    // isRequested has to be asked first. With the option in last place the list is empty, value(0)
    // gives an empty verb, and the usage text follows.
    const QStringList words = arguments.mid(arguments.indexOf(QStringLiteral("--account")) + 1);
    const QString verb = words.value(0);
    // The type is lowered but the verb and the name are not: "add Twitter NAME" is accepted, "Add
    // twitter NAME" is malformed.
    const QString type = words.value(1).toLower();
    const bool knownType = platform::AccountStore::knownTypes().contains(type);
    // The exact count keeps the index in range and refuses a name split by spaces: "add twitter My
    // Name" has four words and gets the usage text.
    if (verb == QLatin1String("add") && knownType && words.size() == 3 && !words[2].isEmpty())
        return add(type, words[2], io, finished);
    if (verb == QLatin1String("remove") && knownType && words.size() == 3 && !words[2].isEmpty())
        return remove(type, words[2], io, finished);
    if (verb == QLatin1String("list") && words.size() == 1) return list(platform::AccountStore::knownTypes(), io, finished);
    if (verb == QLatin1String("list") && knownType && words.size() == 2) return list({type}, io, finished);
    io.printError(usage());
    finished(2);
}

void AccountCommand::add(const QString& type, const QString& name, const Io& io, Finished finished) {
    platform::AccountSecret secret;
    secret.token = io.readSecret(QStringLiteral("%1 access token for %2: ").arg(serviceName(type), name)).trimmed();
    if (type == QLatin1String("twitter"))
        secret.tokenSecret = io.readSecret(QStringLiteral("Twitter access token secret for %1: ").arg(name)).trimmed();
    // Trimming has already reduced blank input to an empty string. Twitter needs both values, so
    // its token secret is tested separately and a half-filled pair does not reach the store.
    if (!secret.isValid() || (type == QLatin1String("twitter") && secret.tokenSecret.isEmpty())) {
        io.printError(QStringLiteral("No secret was given; nothing was stored."));
        finished(1);
        return;
    }
    // The callback may run after add has returned and the temporary store is gone, so it captures
    // copies and nothing by reference.
    platform::AccountStore().addAccount({type, name}, secret, [type, name, io, finished](Result result) {
        if (result == Result::Done) {
            io.print(QStringLiteral("Added the %1 account %2; its secret is in the keyring.").arg(serviceName(type), name));
            finished(0);
        } else if (result == Result::NoKeyring) {
            io.printError(kNoKeyring);
            finished(1);
        } else {
            io.printError(QStringLiteral("The keyring did not take the secret (%1); nothing was stored.")
                              .arg(platform::SecureStore::describe(result)));
            finished(1);
        }
    });
}

// Lists the names with whether the keyring still holds each one's secret.
void AccountCommand::list(const QStringList& types, const Io& io, Finished finished) {
    auto pending = std::make_shared<QStringList>(types);
    // The step is shared because it holds itself alive: each keyring answer calls it again for the
    // next type. With two types it runs three times, twice to take a type and once to find the
    // list empty and finish.
    auto step = std::make_shared<std::function<void()>>();
    *step = [pending, step, io, finished] {
        if (pending->isEmpty()) {
            // Clearing the step ends the cycle through it and destroys this very closure.
            const Finished done = finished;
            *step = nullptr;
            // Calls the local copy, since the captured finished goes away with the closure.
            done(0);
            return;
        }
        const QString type = pending->takeFirst();
        // The names come from the account list and the usable accounts from the keyring answer; a
        // name found only in the first is still printed, with the note about its secret.
        const QStringList names = platform::AccountStore().userNames(type);
        platform::AccountStore().accounts(type, [type, names, step, io](const std::vector<platform::DeviceAccount>& usable) {
            for (const QString& name : names) {
                const bool inKeyring = std::any_of(usable.begin(), usable.end(),
                                                   [&](const platform::DeviceAccount& account) { return account.userName == name; });
                io.print(QStringLiteral("%1 %2%3").arg(type, name, inKeyring ? QString() : QStringLiteral(" (no secret in the keyring)")));
            }
            (*step)();
        });
    };
    (*step)();
}

void AccountCommand::remove(const QString& type, const QString& name, const Io& io, Finished finished) {
    // An unknown name is reported here, before any removal is tried, so a misspelt name exits with
    // 1 and changes nothing.
    if (!platform::AccountStore().userNames(type).contains(name)) {
        io.printError(QStringLiteral("There is no %1 account %2.").arg(serviceName(type), name));
        finished(1);
        return;
    }
    platform::AccountStore().removeAccount({type, name}, [type, name, io, finished](Result result) {
        if (result == Result::Done) {
            io.print(QStringLiteral("Removed the %1 account %2 and its secret.").arg(serviceName(type), name));
            finished(0);
        } else {
            // The exit code is 1 although the name is gone from the list, so a calling script does
            // not take a leftover secret for a complete removal.
            io.printError(QStringLiteral("Removed the %1 account %2 from the list; its secret could not be removed (%3).")
                              .arg(serviceName(type), name, platform::SecureStore::describe(result)));
            finished(1);
        }
    });
}
