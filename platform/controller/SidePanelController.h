#pragma once

#include <functional>

#include <QPointer>

#include "platform/controller/ViewController.h"
#include "platform/gesture/GestureRecognizer.h"

namespace platform {

class PanGestureRecognizer;
class SidePanelController;

enum class PanelSide { Left, Right, Bottom };

// What the side-panel container tells its owner; every call is optional.
class SidePanelDelegate {
public:
    virtual ~SidePanelDelegate() = default;
    virtual void sidePanelWillPush(SidePanelController*, ViewController* /*panel*/) {}
    virtual void sidePanelDidPush(SidePanelController*, ViewController* /*panel*/) {}
    virtual void sidePanelWillPop(SidePanelController*, ViewController* /*panel*/) {}
    virtual void sidePanelDidPop(SidePanelController*) {}
    virtual void sidePanelDidChangeCenter(SidePanelController*, ViewController* /*center*/) {}
    // Whether a sideways drag may move the centre for `side` now: to open that side's panel
    // (none shown; `touched` is the view the drag starts on) or to close the one shown (`touched`
    // is the strip of the centre still in view). Asked as the finger lands and as the drag starts.
    virtual bool sidePanelMayPan(SidePanelController*, PanelSide, const View* /*touched*/) { return false; }
    // Opens the side's panel for an allowed drag: the delegate pushes it, not animated.
    virtual void sidePanelOpenByPan(SidePanelController*, PanelSide) {}
};

// A centre screen that slides aside to show a panel beneath it, from the left, the right or
// the bottom. `offset` is how much of the centre stays in view (points along the sliding axis);
// a bouncing side overshoots a little before it settles. A tap on the part of the centre still
// in view closes the panel. On a side with pans enabled, a sideways drag opens or closes the
// panel where the delegate allows it, and nowhere else: every other drag stays with the views
// under the finger. Owns the centre and the panel shown; a closed panel is released.
//
//   auto* container = new SidePanelController(navigation);
//   container->setBounces(PanelSide::Right, true);
//   container->pushPanel(new SettingViewController, PanelSide::Right, offset, true);
class SidePanelController : public ViewController, private GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kBounceDistance = 12;
    static constexpr double kBounceDuration = 0.12;

    explicit SidePanelController(ViewController* center);

    // The container holding `screen` somewhere above it; null when there is none.
    static SidePanelController* enclosing(const ViewController* screen);

    ViewController* centerController() const { return center_; }
    void setCenterController(ViewController* center);
    ViewController* panelController() const { return panel_; }
    PanelSide panelSide() const { return side_; }
    bool isPanelShown() const { return panel_ != nullptr; }

    // A panel laid out for the whole screen (its content where the centre uncovers it) keeps the
    // container's size; otherwise it is fitted into the part the centre uncovers.
    void pushPanel(ViewController* panel, PanelSide side, double offset, bool animated, bool fullSize = false);
    void popPanel(bool animated);

    void setBounces(PanelSide side, bool bounces);
    bool bounces(PanelSide side) const;
    void setPanEnabled(PanelSide side, bool enabled);
    bool isPanEnabled(PanelSide side) const;
    SidePanelDelegate* delegate() const { return delegate_; }
    void setDelegate(SidePanelDelegate* delegate) { delegate_ = delegate; }

    void viewDidLoad() override;

private:
    QPointF openCenter(PanelSide side, double offset);
    QRectF panelFrame(PanelSide side, double offset);
    void slideCenter(const QPointF& target, bool animated, bool bounce, std::function<void()> done);
    void onPan(PanGestureRecognizer* pan);
    bool mayPan(PanelSide side, const View* touched);
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer*, Touch* touch) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer*) override;
    static int index(PanelSide side) { return int(side); }

    ViewController* center_ = nullptr;
    ViewController* panel_ = nullptr;
    PanelSide side_ = PanelSide::Left;
    double offset_ = 0;
    bool bounces_[3] = {false, false, false};
    bool panEnabled_[3] = {false, false, false};
    View* shield_ = nullptr;
    // Animated slides under way; touches wait for the last to end.
    int slides_ = 0;
    PanGestureRecognizer* pan_ = nullptr;
    bool panOpening_ = false;
    QPointer<View> panTouched_;  // where the drag being decided started
    SidePanelDelegate* delegate_ = nullptr;
};

}  // namespace platform
