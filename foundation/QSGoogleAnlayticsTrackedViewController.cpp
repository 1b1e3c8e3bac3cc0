/*
 * Passes the layout name up to the base controller and keeps the screen name, which goes to
 * analytics only after the base class has handled the appearance.
 */
#include "foundation/QSGoogleAnlayticsTrackedViewController.h"

#include "foundation/QSGoogleAnlaytics.h"

QSGoogleAnlayticsTrackedViewController::QSGoogleAnlayticsTrackedViewController(const QString& screenName,
                                                                               const QString& layoutName)
    : platform::ViewController(layoutName), screenName_(screenName) {}

void QSGoogleAnlayticsTrackedViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    QSGoogleAnlaytics::trackCurrentView(screenName_);
}
