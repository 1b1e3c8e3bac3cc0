#pragma once

#include <QString>

#include "platform/controller/ViewController.h"

// A screen that reports itself to analytics: every time it comes on screen (the first time
// included) it sends one screen view under its screen name, its class's name.
class QSGoogleAnlayticsTrackedViewController : public platform::ViewController {
    Q_OBJECT

public:
    QSGoogleAnlayticsTrackedViewController(const QString& screenName, const QString& layoutName = QString());

    QString screenName() const { return screenName_; }
    void viewDidAppear(bool animated) override;

private:
    QString screenName_;
};
