#pragma once

#include <QObject>
#include <QPointer>

#include "editor/ResultMenuHook.h"

namespace platform {
class SidePanelController;
class ViewController;
}  // namespace platform

// Opens the result menu as a panel from the right of the side-panel container that holds the
// result screen, the menu reporting to that screen, and closes it again. Lives as long as the
// screen it serves.
class ResultMenuPanel : public QObject, public ResultMenuHook {
    Q_OBJECT

public:
    // Installs itself as the screen's menu hook, owned by the screen.
    explicit ResultMenuPanel(ResultViewController* screen);

    void showMenu(ResultViewController* screen, double offset) override;
    void popMenu(bool animated) override;

private:
    QPointer<platform::SidePanelController> container_;
};
