#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <functional>

namespace platform {

class View;
class ViewController;

// A small screen floating next to the point it was opened from (the tablet's way of showing a
// picker); a touch outside closes it and tells didDismiss. Owns its content controller.
//
//   auto* popover = new PopoverController(picker);
//   popover->setContentSize({320, 480});
//   popover->presentFromRect(button->bounds(), button, true);
class PopoverController : public QObject {
    Q_OBJECT

public:
    explicit PopoverController(ViewController* content);
    ~PopoverController() override;

    static bool isAvailable();
    ViewController* contentViewController() const { return content_; }
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size) { contentSize_ = size; }
    void setDidDismiss(std::function<void()> didDismiss) { didDismiss_ = std::move(didDismiss); }

    void presentFromRect(const QRectF& rect, View* inView, bool animated);
    void dismiss(bool animated);
    bool isVisible() const { return backdrop_ != nullptr; }
    // Where the content stands, in window points.
    QRectF contentFrame() const;

private:
    ViewController* content_;
    QSizeF contentSize_{320, 480};
    View* backdrop_ = nullptr;
    View* frame_ = nullptr;
    std::function<void()> didDismiss_;
};

}  // namespace platform
