#pragma once

#include <QString>

// A short message over the key window with one button that closes it: how a screen tells the
// user that something did not work.
class QSNotice {
public:
    static void show(const QString& title, const QString& message, const QString& button = QStringLiteral("OK"));
};
