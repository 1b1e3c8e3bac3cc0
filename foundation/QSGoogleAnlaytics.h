#pragma once

#include <QString>

// Event categories of the analytics reports.
enum QSAnalyticsCategory {
    QSAnalyticsCategoryMarketing = 1,
    QSAnalyticsCategoryUX = 2,
    QSAnalyticsCategorySocial = 3,
};

// The program's thin wrapper over the analytics client's default tracker: screen views by
// screen name and events of a numbered category, an action and an optional label.
class QSGoogleAnlaytics {
public:
    static void trackEventCategory(int category, const QString& action, const QString& label = QString());
    static QString getStringFromCateogry(int category);
    // Screens name themselves (their class name) when they come on screen.
    static void trackCurrentView(const QString& screenName);
};
