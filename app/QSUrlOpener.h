#pragma once

#include <QUrl>

// Opens addresses outside the application, and says which it could open.
class QSUrlOpener {
public:
    virtual ~QSUrlOpener() = default;
    virtual bool canOpenURL(const QUrl& url) const = 0;
    virtual bool openURL(const QUrl& url) = 0;
};
