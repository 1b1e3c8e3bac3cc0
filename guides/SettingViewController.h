#pragma once

#include "foundation/QSGoogleAnlayticsTrackedViewController.h"
#include "ui/QSSwitchDelegate.h"

class MXProperty;
class QSSwitch;

// The right-hand side panel with the user's four switches (camera grid, first-use guide,
// interface sounds, quality). Every change is written to the settings store at once.
class SettingViewController : public QSGoogleAnlayticsTrackedViewController, public QSSwitchDelegate {
    Q_OBJECT

public:
    enum SwitchTag { kTagGrid = 0, kTagGuide = 1, kTagSound = 2, kTagQuality = 3 };

    // The store defaults to the shared one.
    explicit SettingViewController(MXProperty* property = nullptr);
    ~SettingViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initViews();
    void qsSwitch(QSSwitch* sender, bool on) override;

    // The setting a switch tag writes, or -1 for a tag that is none of the four.
    static int propertyIndexForTag(int tag);

    QSSwitch* pSwGrid() const { return _pSwGrid; }
    QSSwitch* pSwGuide() const { return _pSwGuide; }
    QSSwitch* pSwSound() const { return _pSwSound; }
    QSSwitch* pSwQuality() const { return _pSwQuality; }

private:
    void prepareSwitch(QSSwitch* control, int tag, bool on);

    QSSwitch* _pSwGrid = nullptr;
    QSSwitch* _pSwGuide = nullptr;
    QSSwitch* _pSwSound = nullptr;
    QSSwitch* _pSwQuality = nullptr;
    MXProperty* pProper = nullptr;
};
