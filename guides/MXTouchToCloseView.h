#pragma once

#include <QPointer>

#include "platform/view/View.h"

class MXTouchToCloseView;

// Told when a base view that closes on touch is touched.
class MXTouchViewDelegate {
public:
    virtual ~MXTouchViewDelegate() = default;
    virtual void mxtouchViewTouched(MXTouchToCloseView* view) = 0;
};

// The full-window view that carries one first-use guide step. It takes no touches until told
// to (then it swallows them), and closes its step on a touch when touchToClose is set. Its tag
// is the step.
class MXTouchToCloseView : public platform::View {
    Q_OBJECT

public:
    explicit MXTouchToCloseView(const QRectF& frame);

    MXTouchViewDelegate* delegate() const { return delegate_; }
    void setDelegate(MXTouchViewDelegate* delegate) { delegate_ = delegate; }
    bool touchToClose() const { return touchToClose_; }
    void setTouchToClose(bool closes) { touchToClose_ = closes; }
    // The step's demonstration, when it has one; not owned (it is a subview of the step).
    platform::View* userData() const { return userData_; }
    void setUserData(platform::View* view) { userData_ = view; }

    void touchesBegan(const platform::Touches& touches) override;
    void touchesMoved(const platform::Touches&) override {}
    void touchesEnded(const platform::Touches&) override {}
    void touchesCancelled(const platform::Touches&) override {}

private:
    MXTouchViewDelegate* delegate_ = nullptr;
    bool touchToClose_ = false;
    QPointer<platform::View> userData_;
};
