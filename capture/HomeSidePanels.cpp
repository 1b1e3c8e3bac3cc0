/*
 * Opens the settings, more and more-apps panels over the home screen and keeps their buttons in
 * step. A button click or an allowed drag ends in push, which claims the enclosing side panel
 * container, records which panel is up and hands the panel over. The container reports back
 * through the delegate calls: the recorded state decides which button turns back before a pop and
 * which drags may close the panel, and it is cleared once the pop is done.
 */
#include "capture/HomeSidePanels.h"

#include "foundation/QSDeviceInfo.h"
#include "guides/MoreAppsViewController.h"
#include "guides/MoreViewController.h"
#include "guides/SettingViewController.h"
#include "platform/Trace.h"
#include "platform/view/View.h"
#include "ui/QSButton.h"

using platform::PanelSide;
using platform::SidePanelController;

namespace {

void traceController(const platform::ViewController* controller) {
    MX_TRACE("%s", controller ? controller->metaObject()->className() : "(null)");
}

}  // namespace

HomeSidePanels::HomeSidePanels(platform::ViewController* home, const Buttons& buttons)
    : home_(home), buttons_(buttons) {}

HomeSidePanels::~HomeSidePanels() {
    // The container may have another delegate by now, so only this object's own registration is
    // removed.
    if (SidePanelController* holder = container(); holder && holder->delegate() == this) holder->setDelegate(nullptr);
}

SidePanelController* HomeSidePanels::container() const { return SidePanelController::enclosing(home_); }

bool HomeSidePanels::attach() {
    SidePanelController* holder = container();
    if (!holder) return false;
    holder->setDelegate(this);
    for (PanelSide side : {PanelSide::Left, PanelSide::Right, PanelSide::Bottom}) holder->setBounces(side, true);
    // Dragging opens and closes the settings and more panels.
    holder->setPanEnabled(PanelSide::Left, true);
    holder->setPanEnabled(PanelSide::Right, true);
    return true;
}

bool HomeSidePanels::push(platform::ViewController* panel, PanelSide side, double offset, int viewState,
                          bool animated) {
    // attach goes first because container() is known to be non-null only after it succeeds. The
    // panel belongs to this call from the start, so a refused one is deleted here and callers must
    // not touch it after a false result.
    if (!attach() || container()->isPanelShown()) {
        MX_TRACE_FAILED();
        delete panel;
        return false;
    }
    // Set before the push, so delegate calls made during it already see the new panel.
    _eCurViewState = viewState;
    container()->pushPanel(panel, side, offset, animated);
    return true;
}

void HomeSidePanels::btnSettingClicked() { pushSetting(true); }

void HomeSidePanels::btnMoreClicked() { pushMore(true); }

void HomeSidePanels::pushSetting(bool animated) {
    const double width = home_->view()->bounds().width();
    const double offset = QSDeviceInfo::isPad() ? width - kPadSettingWidth : settingOffset_;
    if (push(new SettingViewController(), PanelSide::Right, offset, ViewSetting, animated) && buttons_.setting)
        buttons_.setting->rotateButtonLeft();
}

void HomeSidePanels::pushMore(bool animated) {
    auto* panel = new MoreViewController();
    // Reading the panel's width needs its view before the push; a home view 320 wide and a panel
    // 260 wide give offset 60.
    const double offset = home_->view()->bounds().width() - panel->view()->bounds().width();
    push(panel, PanelSide::Left, offset, ViewMore, animated);
}

void HomeSidePanels::btnMoreAppClicked() {
    const double height = home_->view()->bounds().height();
    const double offset = height - (QSDeviceInfo::isPad() ? kPadMoreAppsHeight : kPhoneMoreAppsHeight);
    if (push(new MoreAppsViewController(), PanelSide::Bottom, offset, ViewMoreApps) && buttons_.moreArrow)
        buttons_.moreArrow->flipVerticalHalf();
}

void HomeSidePanels::sidePanelWillPush(SidePanelController*, platform::ViewController* panel) { traceController(panel); }

void HomeSidePanels::sidePanelDidPush(SidePanelController*, platform::ViewController* panel) { traceController(panel); }

void HomeSidePanels::sidePanelDidChangeCenter(SidePanelController*, platform::ViewController* center) {
    traceController(center);
}

void HomeSidePanels::sidePanelWillPop(SidePanelController*, platform::ViewController*) {
    // The state still names the panel here, since it is cleared only in sidePanelDidPop.
    if (_eCurViewState == ViewSetting && buttons_.setting) buttons_.setting->rotateButtonRight();
    else if (_eCurViewState == ViewMoreApps && buttons_.moreArrow) buttons_.moreArrow->flipVerticalRemainHalf();
}

// A drag toward the settings (right) or more (left) side opens that panel from the home screen
// and closes the one of those two that is shown; the other panels and screens keep their drags.
bool HomeSidePanels::sidePanelMayPan(SidePanelController* holder, PanelSide side, const platform::View* touched) {
    // With the settings shown, a drag on the right side matches and passes, while left or bottom
    // is refused.
    if (holder->isPanelShown()) {
        const int shown = side == PanelSide::Right ? ViewSetting : side == PanelSide::Left ? ViewMore : ViewNone;
        return shown != ViewNone && _eCurViewState == shown;
    }
    // Without a gate set, no drag opens a panel.
    return side != PanelSide::Bottom && dragGate_ && dragGate_(touched);
}

void HomeSidePanels::sidePanelOpenByPan(SidePanelController*, PanelSide side) {
    if (side == PanelSide::Right) pushSetting(false);
    else if (side == PanelSide::Left) pushMore(false);
}

void HomeSidePanels::sidePanelDidPop(SidePanelController* holder) {
    traceController(holder);
    _eCurViewState = ViewNone;
}
