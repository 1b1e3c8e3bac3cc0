#pragma once

#include <functional>

#include "platform/controller/SidePanelController.h"

class QSButton;

// The home screen's side panels: settings from the right, the more panel from the left and
// the more-apps panel from the bottom, each made anew and pushed through the side-panel
// container that holds the home screen. Remembers which panel is shown and turns the
// button that opened it back when the panel goes. A sideways drag opens the settings and more
// panels, and closes them, where the home screen allows it (its main state, nothing over it).
class HomeSidePanels : public platform::SidePanelDelegate {
public:
    enum ViewState { ViewNone = 0, ViewSetting = 1, ViewMore = 2, ViewMoreApps = 3 };
    static constexpr double kPadSettingWidth = 322;
    static constexpr double kPadMoreAppsHeight = 189;
    static constexpr double kPhoneMoreAppsHeight = 329;

    struct Buttons {
        QSButton* setting = nullptr;
        QSButton* moreArrow = nullptr;
    };

    HomeSidePanels(platform::ViewController* home, const Buttons& buttons);
    ~HomeSidePanels() override;

    // Becomes the container's delegate and sets its bounce and pan sides; false while the
    // home screen is in no container.
    bool attach();
    // How much of the home screen stays in view beside the settings panel on phones.
    void setSettingOffset(double offset) { settingOffset_ = offset; }
    // Whether a drag that starts on the view may open a panel now.
    void setDragGate(std::function<bool(const platform::View*)> gate) { dragGate_ = std::move(gate); }

    void btnSettingClicked();
    void btnMoreClicked();
    void btnMoreAppClicked();

    int curViewState() const { return _eCurViewState; }
    platform::SidePanelController* container() const;

    void sidePanelWillPush(platform::SidePanelController*, platform::ViewController* panel) override;
    void sidePanelDidPush(platform::SidePanelController*, platform::ViewController* panel) override;
    void sidePanelWillPop(platform::SidePanelController*, platform::ViewController* panel) override;
    void sidePanelDidPop(platform::SidePanelController*) override;
    void sidePanelDidChangeCenter(platform::SidePanelController*, platform::ViewController* center) override;
    bool sidePanelMayPan(platform::SidePanelController*, platform::PanelSide side, const platform::View* touched) override;
    void sidePanelOpenByPan(platform::SidePanelController*, platform::PanelSide side) override;

private:
    bool push(platform::ViewController* panel, platform::PanelSide side, double offset, int viewState,
              bool animated = true);
    void pushSetting(bool animated);
    void pushMore(bool animated);

    platform::ViewController* home_;
    Buttons buttons_;
    double settingOffset_ = 0;
    int _eCurViewState = ViewNone;
    std::function<bool(const platform::View*)> dragGate_;
};
