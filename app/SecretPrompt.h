#pragma once

#include <QString>

// Reads one line of secret: from standard input as it comes when that is not a terminal, or at
// the terminal after the prompt (on standard error) with echo turned off.
class SecretPrompt {
public:
    static QString readLine(const QString& prompt);
};
