#pragma once

#include <QString>
#include <functional>

namespace platform {

// Whether the desktop has a program that takes mail of a kind ("x-scheme-handler/mailto" for a
// mailto: address, "message/rfc822" for a written message). Asked through the desktop's MIME
// database in a process of its own; the answer comes on the main thread, and nothing waits.
class MailClient {
public:
    using Answer = std::function<void(bool found)>;
    using Finder = std::function<void(const QString& mimeType, Answer answer)>;

    static void find(const QString& mimeType, Answer answer);
    // Tests answer for the desktop; an empty finder asks the desktop again.
    static void setFinder(Finder finder);
};

}  // namespace platform
