#pragma once

#include <QSet>
#include <QString>

#include "app/QSUrlOpener.h"

// Opens addresses with the desktop's handlers. Web addresses can always be opened; other
// schemes (an app's own, such as a social network's) only once registered as handled here.
class QSDesktopUrlOpener : public QSUrlOpener {
public:
    bool canOpenURL(const QUrl& url) const override;
    bool openURL(const QUrl& url) override;

    void registerScheme(const QString& scheme) { schemes_.insert(scheme.toLower()); }

private:
    QSet<QString> schemes_;
};
