#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// "--name value" or "--name=value" on a command line.
class CommandLineOption {
public:
    CommandLineOption() = delete;
    // The value; nullopt when the option is absent, an empty string when it has none.
    static std::optional<QString> value(const QStringList& arguments, const QString& name);
};

}  // namespace platform
