#pragma once

#include <QRectF>

#include <optional>

namespace platform {
class Outlets;
class View;
}  // namespace platform
class QSLabel;
class QSShadeButton;

// The self-timer pad of the capture view: its views from the interface file and the three
// layouts it takes. On phones it slides up from the bottom edge (open, collapsed to its
// toggle, or out of sight); on tablets it is a box that shrinks to a small tab at its
// bottom-right corner and pops in and out.
class CameraTimerPad {
public:
    static constexpr double kPhoneSlideSeconds = 0.4;
    static constexpr double kTabletSeconds = 0.3;
    static constexpr double kCollapsedWidth = 150;
    static constexpr double kCollapsedHeight = 49;
    static constexpr double kTakenCountGap = 10;

    void bind(platform::Outlets& outlets);
    // Every view a layout moves is there (the tablet parts only on tablets).
    bool isComplete(bool tablet) const;

    // The open tablet box as the interface file gives it.
    void keepOriginFrame();
    QRectF originFrame() const { return _rectOriginTimerPad; }

    // Phones: the pad and the taken-count view above it, at their place for the mode.
    void layoutPhone(platform::View* host, platform::View* takenCount, bool open, int mode, bool animated);
    // Tablets. mode 0 hides the box (bouncing away when animated); otherwise it opens or
    // collapses, and pops in when it was hidden before (previousMode 0).
    void layoutTablet(bool open, int mode, int previousMode, bool animated);
    // The open tablet box at its file frame, the tab's label hidden.
    void resetTimerPadforiPAD();
    // The open box's tail points down at this x of the box's superview (the timer button's
    // centre), wherever the button sits; until told, the tail keeps the file's place.
    void pointTailAt(double xInHost) { tailTargetX_ = xInHost; }

    // The toggle's two faces: the hide face while open, the show face while collapsed.
    void showToggleFaces(bool open);
    void showMaxShot(int shots);
    void showInterval(int seconds);

    platform::View* _pTimerView = nullptr;
    QSShadeButton* _pBtnTimerPadOnOff = nullptr;
    platform::View* _pViewOptionHide = nullptr;
    platform::View* _pViewOptionShow = nullptr;
    QSLabel* _pLbTimerPadMaxShotNum = nullptr;
    QSLabel* _pLbTimerPadInterval = nullptr;
    platform::View* _pTimerContainer = nullptr;
    platform::View* _pTimerContents = nullptr;
    platform::View* _pTimerOnOff = nullptr;
    platform::View* _pTimerTail = nullptr;
    QSLabel* _pLbShowOption = nullptr;

private:
    void collapseTabletPad();
    void showTabLabel(bool tab);

    QRectF _rectOriginTimerPad;
    std::optional<double> tailTargetX_;
    // Bumped by every tablet layout: a dismissal that ends after a newer layout leaves it be.
    int tabletLayoutGeneration_ = 0;
};
