/*
 * Finds out asynchronously whether a program is registered for a MIME type. A copy of the
 * installed finder is taken under a lock, and on the main queue either that finder or an xdg-mime
 * process does the asking. The result is posted to the main queue once more before the caller's
 * answer runs.
 */
#include "platform/mail/MailClient.h"

#include <QProcess>
#include <QStandardPaths>
#include <mutex>

#include "platform/MainQueue.h"
#include "platform/Trace.h"

namespace platform {

namespace {

struct Installed {
    std::mutex mutex;
    MailClient::Finder finder;
};

Installed& installed() {
    static Installed slot;
    return slot;
}

void askTheDesktop(const QString& mimeType, MailClient::Answer answer) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        MainQueue::post([answer] { answer(false); });
        return;
    }
    // The process has no parent and outlives this call, so the handler that ends the query
    // releases it with deleteLater.
    auto* query = new QProcess();
    QObject::connect(query, &QProcess::finished, query, [query, answer, mimeType](int exitCode, QProcess::ExitStatus status) {
        const QByteArray program = query->readAllStandardOutput().trimmed();
        query->deleteLater();
        MX_TRACE("mail program for [%s]: [%s]", qPrintable(mimeType), program.constData());
        answer(status == QProcess::NormalExit && exitCode == 0 && !program.isEmpty());
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [query, answer](QProcess::ProcessError error) {
        // Only a failed start is answered here, because finished is not emitted then. After a
        // crash finished does arrive, and answering here as well would give two answers.
        if (error != QProcess::FailedToStart) return;
        query->deleteLater();
        answer(false);
    });
    query->start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
}

}  // namespace

void MailClient::find(const QString& mimeType, Answer answer) {
    Finder finder;
    {
        // The lock covers only the copy, so a finder may itself call setFinder without
        // deadlocking.
        std::lock_guard<std::mutex> lock(installed().mutex);
        finder = installed().finder;
    }
    const Answer onMain = [answer](bool found) {
        MainQueue::post([answer, found] {
            if (answer) answer(found);
        });
    };
    MainQueue::post([finder, mimeType, onMain] {
        if (finder) finder(mimeType, onMain);
        else askTheDesktop(mimeType, onMain);
    });
}

void MailClient::setFinder(Finder finder) {
    std::lock_guard<std::mutex> lock(installed().mutex);
    installed().finder = std::move(finder);
}

}  // namespace platform
