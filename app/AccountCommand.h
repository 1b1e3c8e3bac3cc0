#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The command line's account options, the desktop's stand-in for the system's account settings:
//   --account add twitter NAME     (asks for the access token and the token secret)
//   --account add facebook NAME    (asks for the access token)
//   --account list [SERVICE]
//   --account remove SERVICE NAME
// Secrets are read from standard input, or asked for without echo at a terminal, and go only
// into the desktop keyring; without a keyring nothing is stored and the command says so.
class AccountCommand {
public:
    struct Io {
        std::function<QString(const QString& prompt)> readSecret;
        std::function<void(const QString& line)> print;
        std::function<void(const QString& line)> printError;
    };
    using Finished = std::function<void(int exitCode)>;

    static bool isRequested(const QStringList& arguments);
    // Runs the command named by the arguments; finished gets the exit code (0 done, 1 failed,
    // 2 malformed), possibly before run returns.
    static void run(const QStringList& arguments, const Io& io, Finished finished);
    static QString usage();

private:
    static void add(const QString& type, const QString& name, const Io& io, Finished finished);
    static void list(const QStringList& types, const Io& io, Finished finished);
    static void remove(const QString& type, const QString& name, const Io& io, Finished finished);
};
