/*
 * Scans the arguments from left to right and returns at the first match, taking whatever argument
 * follows a bare name as its value.
 */
#include "platform/CommandLineOption.h"

namespace platform {

std::optional<QString> CommandLineOption::value(const QStringList& arguments, const QString& name) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == name) return i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (argument.startsWith(name + "=")) return argument.mid(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace platform
