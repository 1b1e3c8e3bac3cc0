#pragma once

#include <QPointer>

#include "platform/controller/ViewController.h"

enum class RevealSideDirection { Left, Right, Bottom };

// Told around every push and pop of a side panel; all optional.
class RevealSideViewControllerDelegate {
public:
    virtual ~RevealSideViewControllerDelegate() = default;
    virtual void willPushController(platform::ViewController*) {}
    virtual void didPushController(platform::ViewController*) {}
    virtual void willPopToController(platform::ViewController*) {}
    virtual void didPopToController(platform::ViewController*) {}
};

// The window's root container: it shows its root screen and slides it aside to reveal a side
// panel from the left, the right or the bottom, leaving `offset` points of the root screen in
// view. One panel at a time; the container owns it until it is popped (then it is deleted).
class RevealSideViewController : public platform::ViewController {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.3;

    explicit RevealSideViewController(platform::ViewController* root);

    platform::ViewController* rootViewController() const { return root_; }
    platform::ViewController* sideViewController() const { return side_; }
    RevealSideDirection sideDirection() const { return direction_; }

    void pushViewController(platform::ViewController* panel, RevealSideDirection direction, double offset, bool animated);
    void popViewControllerAnimated(bool animated);

    void setDelegate(RevealSideViewControllerDelegate* delegate) { delegate_ = delegate; }
    RevealSideViewControllerDelegate* delegate() const { return delegate_; }
    // How the push feels; kept for the screens that set them.
    void setBounceWhenPushing(bool bounce) { bounce_ = bounce; }
    bool bounceWhenPushing() const { return bounce_; }
    void setPanInteractionsEnabled(bool enabled) { panEnabled_ = enabled; }
    bool panInteractionsEnabled() const { return panEnabled_; }

    void loadView() override;

private:
    QPointF revealedCenter(RevealSideDirection direction, double offset);
    QRectF panelFrame(RevealSideDirection direction, double offset);
    void slideRoot(const QPointF& center, bool animated, std::function<void()> done);

    platform::ViewController* root_;
    QPointer<platform::ViewController> side_;
    RevealSideDirection direction_ = RevealSideDirection::Left;
    RevealSideViewControllerDelegate* delegate_ = nullptr;
    bool bounce_ = true;
    bool panEnabled_ = true;
};
