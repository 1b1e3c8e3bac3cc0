/*
 * Connects four switches to the settings store in both directions. Once the view loads,
 * initViews() docks the panel at the window's right edge and sets each switch from the store;
 * after that a change reaches qsSwitch(), which turns the sender's tag into a property index and
 * writes the value. The tags are the only link between a switch and its setting.
 */
#include "guides/SettingViewController.h"

#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "guides/GuideLayoutClasses.h"
#include "ui/QSSwitch.h"

SettingViewController::SettingViewController(MXProperty* property)
    : QSGoogleAnlayticsTrackedViewController(QStringLiteral("SettingViewController"), guideLayoutName(QStringLiteral("SettingViewController"))),
      pProper(property) {}

SettingViewController::~SettingViewController() { MX_TRACE("%s", __func__); }

void SettingViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pSwGrid", &_pSwGrid);
    outlets.bind("_pSwGuide", &_pSwGuide);
    outlets.bind("_pSwSound", &_pSwSound);
    outlets.bind("_pSwQuality", &_pSwQuality);
}

void SettingViewController::viewDidLoad() {
    QSGoogleAnlayticsTrackedViewController::viewDidLoad();
    initViews();
}

void SettingViewController::viewWillDisappear(bool animated) {
    QSGoogleAnlayticsTrackedViewController::viewWillDisappear(animated);
    MX_TRACE("%s", __func__);
}

void SettingViewController::initViews() {
    // A null store is replaced here, before the first switch is read, because qsSwitch() refuses
    // to write without one.
    if (!pProper) pProper = &MXProperty::sharedInstance();
    const QRectF window = QSDeviceInfo::sharedInstance().getWinFrame();
    platform::View* root = view();
    const double width = root->frame().width();
    MX_TRACE("%f,%f", window.width(), width);
    // Keeps the panel's own width and takes the window's full height. With a window 1024 wide and
    // a panel of 320, x becomes 704.
    root->setFrame(QRectF(window.width() - width, 0, width, window.height()));
    // Each setting below answers through qsSwitch(), so opening the panel writes every
    // setting back with the value it already had.
    prepareSwitch(_pSwGrid, kTagGrid, pProper->gridOnOff());
    prepareSwitch(_pSwGuide, kTagGuide, pProper->guideOnOff());
    prepareSwitch(_pSwQuality, kTagQuality, pProper->qualityOnOff());
    prepareSwitch(_pSwSound, kTagSound, pProper->sndOnOff());
}

void SettingViewController::prepareSwitch(QSSwitch* control, int tag, bool on) {
    // A switch missing from the layout is traced and skipped, and the others still work.
    if (!control) {
        MX_TRACE_FAILED();
        return;
    }
    // The tag and delegate go in before the value, since setting the value calls back into
    // qsSwitch(), which needs the tag to find the right setting.
    control->setTag(tag);
    control->setDelegate(this);
    control->setSwitch(on ? QSSwitch::On : QSSwitch::Off, false);
}

int SettingViewController::propertyIndexForTag(int tag) {
    switch (tag) {
        case kTagGrid: return PROPERTY_GRID;
        case kTagGuide: return PROPERTY_GUIDE;
        case kTagSound: return PROPERTY_SOUND;
        case kTagQuality: return PROPERTY_QUALITY;
        default: return -1;
    }
}

void SettingViewController::qsSwitch(QSSwitch* sender, bool on) {
    // A null sender and an unknown tag both become -1, so neither reaches the store.
    const int index = sender ? propertyIndexForTag(sender->tag()) : -1;
    if (index < 0 || !pProper) {
        MX_TRACE_FAILED();
        return;
    }
    pProper->setProperty(index, on);
}
