#pragma once

#include <QString>
#include <QUrl>

// Service hosts and identifiers of the sharing targets. They are settings (section "Share") so
// that a build or a test can point them elsewhere; nothing secret is kept here.
class ShareSettings {
public:
    static QUrl twitterHost();
    static QUrl facebookGraphHost();
    static QUrl facebookLoginPage();
    static QString facebookAppId();
    static QUrl instagramStorePage();
    static QUrl storeProductPage();
    static QUrl storeReviewList();

    static void setValue(const QString& name, const QString& value);

private:
    static QString value(const QString& name, const QString& fallback);
};
