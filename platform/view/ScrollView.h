#pragma once

#include "platform/gesture/GestureRecognizer.h"
#include "platform/view/View.h"

namespace platform {

class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;

// What a scroll view tells a screen; every call is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewWillBeginDragging(ScrollView*) {}
    virtual void scrollViewDidEndDragging(ScrollView*, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView*) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView*) {}
    virtual View* viewForZooming(ScrollView*) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView*) {}
};

// A window onto content larger than itself: the content offset is the bounds' origin. Dragging
// (a pan) moves it within the content size; with paging it settles on whole pages (0.3 s);
// pinching zooms the delegate's zooming view between the minimum and maximum scale. The
// mouse wheel scrolls.
class ScrollView : public View, private GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kAnimatedScrollDuration = 0.3;

    explicit ScrollView(const QRectF& frame = QRectF());
    ~ScrollView() override;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return bounds().topLeft(); }
    void setContentOffset(const QPointF& offset, bool animated = false);
    void scrollRectToVisible(const QRectF& rect, bool animated);
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isDragging() const { return dragging_; }

    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that the rectangle (in the zooming view's own coordinates) fills the bounds.
    void zoomToRect(const QRectF& rect, bool animated);
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double scale) { minZoom_ = scale; }
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double scale) { maxZoom_ = scale; }

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    PanGestureRecognizer* panGestureRecognizer() const { return pan_; }

    // The largest offset the content allows.
    QPointF maximumOffset() const;
    // Scrolls by wheel steps; a paging view turns to the next page in the wheel's direction.
    void scrollByWheel(double steps);

private:
    void turnPageByWheel(double steps, bool vertical);
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    bool canZoom();
    void onPan();
    void onPinch();
    QPointF clamped(const QPointF& offset) const;
    QPointF pageAligned(const QPointF& offset, const QPointF& velocity) const;
    void moveTo(const QPointF& offset);

    QSizeF contentSize_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool dragging_ = false;
    double zoomScale_ = 1, minZoom_ = 1, maxZoom_ = 1;
    QPointF dragStartOffset_;
    ScrollViewDelegate* delegate_ = nullptr;
    PanGestureRecognizer* pan_ = nullptr;
    PinchGestureRecognizer* pinch_ = nullptr;
};

}  // namespace platform
