#include "app/ResultMenuPanel.h"

#include "editor/ResultViewController.h"
#include "platform/Trace.h"
#include "platform/controller/SidePanelController.h"
#include "share/ResultMenuViewController.h"

ResultMenuPanel::ResultMenuPanel(ResultViewController* screen) : QObject(screen) {
    if (screen) screen->setMenuHook(this);
}

void ResultMenuPanel::showMenu(ResultViewController* screen, double offset) {
    platform::SidePanelController* container = platform::SidePanelController::enclosing(screen);
    if (!container) {
        MX_TRACE_FAILED();
        return;
    }
    if (container->isPanelShown()) return;  // a second tap while the menu slides in
    container_ = container;
    auto* menu = new ResultMenuViewController();
    menu->setDelegate(screen);
    // The menu is laid out for the whole screen, its buttons where the result screen uncovers it.
    container->pushPanel(menu, platform::PanelSide::Right, offset, true, true);
}

void ResultMenuPanel::popMenu(bool animated) {
    if (container_) container_->popPanel(animated);
}
