#pragma once

#include <QString>
#include <QUrl>

// Service hosts and identifiers of the sharing targets. The hosts, the application identifiers
// and keys are settings of the build (CMake cache variables, the services' documented
// addresses by default) and are never read from the user's settings file, so that no edit of
// that file can send an account's credentials elsewhere. Tests point them at loopback servers
// for the life of their process only.
class ShareSettings {
public:
    static QUrl twitterHost();
    static QUrl facebookGraphHost();
    static QUrl facebookLoginPage();
    static QString facebookAppId();
    static QString twitterConsumerKey();
    static QString twitterConsumerSecret();
    static QUrl instagramWebPage();
    static QUrl storeProductPage();
    static QUrl storeReviewList();

    // Store pages the user may point elsewhere (settings file, section "Share").
    static void setValue(const QString& name, const QString& value);
    // Replaces a build setting in this process (tests); empty restores the build's value.
    static void overrideForThisProcess(const QString& name, const QString& value);

private:
    static QString value(const QString& name, const QString& fallback);
    static QString built(const QString& name, const char* buildValue);
};
