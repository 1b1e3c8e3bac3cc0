/*
 * Shows a content controller's view in a rounded frame beside an anchor rectangle, on a backdrop
 * that covers the window. The views nest as backdrop, frame, content, and a non-null backdrop_
 * means that the popover is up. Closing takes the content's view out first, so the same content
 * can be presented again. A touch on the backdrop reports to didDismiss_; a direct call to dismiss
 * does not.
 */
#include "platform/controller/PopoverController.h"

#include <algorithm>

#include "platform/DeviceProfile.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/controller/ViewController.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
constexpr double kGap = 8;
constexpr double kFadeDuration = 0.2;

// Takes the touches around a popover: a touch there closes it.
class PopoverBackdrop : public View {
public:
    PopoverBackdrop(const QRectF& frame, std::function<void()> touched) : View(frame), touched_(std::move(touched)) {}
    void touchesBegan(const Touches& touches) override {
        // Only touches on the backdrop itself, not those passed up from the popover.
        if (touched_ && !touches.empty() && touches.front()->view() == this) touched_();
    }

private:
    std::function<void()> touched_;
};
}  // namespace

PopoverController::PopoverController(ViewController* content) : content_(content) {}

PopoverController::~PopoverController() {
    if (backdrop_) {
        // Detached first, so that the content's view is no longer inside the backdrop when that is
        // deleted; the content controller is deleted on its own below.
        if (content_ && content_->isViewLoaded()) content_->view()->removeFromSuperview();
        backdrop_->removeFromSuperview();
        delete backdrop_;
    }
    delete content_;
}

bool PopoverController::isAvailable() { return DeviceProfile::current().idiom == Idiom::Pad; }

void PopoverController::presentFromRect(const QRectF& rect, View* inView, bool animated) {
    Window* window = inView && inView->window() ? inView->window() : Window::keyWindow();
    if (!window || !content_ || backdrop_) {
        MX_TRACE_FAILED();
        return;
    }
    const QRectF screen = window->bounds();
    const QRectF anchor = inView ? inView->convertRectTo(rect, nullptr) : rect;
    // Taking a gap off both sides also keeps the lower bound of the clamps below from passing the
    // upper one.
    QSizeF size(std::min(contentSize_.width(), screen.width() - 2 * kGap),
                std::min(contentSize_.height(), screen.height() - 2 * kGap));
    // Below wins if the popover fits there or if there is at least as much room as above. On a
    // screen 1024 high, with an anchor from 800 to 844 and a height of 480, neither holds, so it
    // goes above, at 800 - 8 - 480 = 312.
    const bool below = screen.bottom() - anchor.bottom() - kGap >= size.height() ||
                       screen.bottom() - anchor.bottom() >= anchor.top() - screen.top();
    double y = below ? anchor.bottom() + kGap : anchor.top() - kGap - size.height();
    y = std::clamp(y, screen.top() + kGap, screen.bottom() - kGap - size.height());
    const double x = std::clamp(anchor.center().x() - size.width() / 2, screen.left() + kGap,
                                screen.right() - kGap - size.width());

    backdrop_ = new PopoverBackdrop(screen, [this] {
        dismiss(true);
        if (didDismiss_) didDismiss_();
    });
    frame_ = new View(QRectF(QPointF(x, y), size));
    frame_->setBackgroundColor(Qt::white);
    frame_->setCornerRadius(10);
    frame_->setClipsToBounds(true);
    frame_->setBorderWidth(1);
    frame_->setBorderColor(QColor(0, 0, 0, 90));
    View* shown = content_->view();
    shown->setFrame(QRectF(QPointF(0, 0), size));
    frame_->addSubview(shown);
    backdrop_->addSubview(frame_);
    window->view()->addSubview(backdrop_);
    if (animated) {
        frame_->setAlpha(0);
        View* box = frame_;
        Animator::shared().animate(kFadeDuration, [box] { box->setAlpha(1); });
    }
}

void PopoverController::dismiss(bool) {
    if (!backdrop_) return;
    View* backdrop = backdrop_;
    backdrop_ = nullptr;
    frame_ = nullptr;
    if (content_->isViewLoaded()) content_->view()->removeFromSuperview();
    backdrop->removeFromSuperview();
    // Deletion waits for the event loop because this may run inside the backdrop's own
    // touchesBegan, whose closure must outlive the call.
    backdrop->deleteLater();
}

QRectF PopoverController::contentFrame() const { return frame_ ? frame_->frame() : QRectF(); }

}  // namespace platform
