/*
 * Sends screen views and events to the analytics client's default tracker and holds no state of
 * its own. The tracker is looked up at each call, so one set later is picked up; until then calls
 * are traced and dropped.
 */
#include "foundation/QSGoogleAnlaytics.h"

#include "foundation/QSGoogleAnlayticsClient.h"
#include "foundation/QSGoogleAnlayticsTracker.h"
#include "platform/Trace.h"

namespace {

// May return null, so both callers test the pointer before they send.
QSGoogleAnlayticsTracker* defaultTracker() {
    QSGoogleAnlayticsTracker* tracker = QSGoogleAnlayticsClient::sharedInstance().defaultTracker();
    if (!tracker) MX_TRACE("no default analytics tracker");
    return tracker;
}

}  // namespace

// Only 1 to 3 have a text. Any other number, such as 4, is traced as a failure, yet
// trackEventCategory still sends the event.
QString QSGoogleAnlaytics::getStringFromCateogry(int category) {
    switch (category) {
        case QSAnalyticsCategoryMarketing: return QStringLiteral("EVENT_CATEGORY_MARKETING");
        case QSAnalyticsCategoryUX: return QStringLiteral("EVENT_CATEGORY_UX");
        case QSAnalyticsCategorySocial: return QStringLiteral("EVENT_CATEGORY_SOCIAL");
        default:
            MX_TRACE_FAILED();
            return QStringLiteral("");
    }
}

void QSGoogleAnlaytics::trackEventCategory(int category, const QString& action, const QString& label) {
    const QString categoryText = getStringFromCateogry(category);
    if (QSGoogleAnlayticsTracker* tracker = defaultTracker()) tracker->sendEvent(categoryText, action, label);
}

void QSGoogleAnlaytics::trackCurrentView(const QString& screenName) {
    if (QSGoogleAnlayticsTracker* tracker = defaultTracker()) tracker->sendView(screenName);
}
