/*
 * Lets the user choose a crop rectangle by dragging its handles or its inside, with the area
 * around it dimmed. The touch handlers turn touches into points of _pContainer; a began touch
 * picks a handle or the whole frame, each move changes cropFrame_, and the end drops the
 * selection. Setting a mode or a rectangle changes the same cropFrame_. These paths end in
 * drawRect, which cuts the frame to the container, repaints the mask and places the handles, so
 * cropFrame_ is the one state that matters and is in container coordinates.
 */
#include "editor/QSCropView.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Trace.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"

QSCropView::QSCropView(const QRectF& frame, const QRectF& containerFrame) : platform::View(frame) {
    setBackgroundColor(Qt::transparent);
    _pContainer = new platform::View(containerFrame);
    _pContainer->setBackgroundColor(Qt::transparent);
    addSubview(_pContainer);
    // Has to come after the container is made, since initView sizes everything from its bounds.
    initView();
}

QSCropView::~QSCropView() = default;

// Meant to run once: a second call would add another mask view and eight more handles over the
// first. The starting frame is the middle half of the container, so 400 by 300 gives a frame at
// (100, 75) of 200 by 150. The bitmap has one byte per whole unit, with fractions dropped.
void QSCropView::initView() {
    const QSizeF size = _pContainer->bounds().size();
    selectedObject_ = SelectedNothing;
    _currentCropMode = QSCropModeFree;
    cropFrame_ = QRectF(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2);
    bitmapWidth_ = std::max(0, int(size.width()));
    bitmapHeight_ = std::max(0, int(size.height()));
    bitmap_.assign(size_t(bitmapWidth_) * size_t(bitmapHeight_), 0);
    maskView_ = new platform::ImageView(QRectF(QPointF(), size));
    _pContainer->addSubview(maskView_);
    const platform::Image handleImage = platform::BundleImages::named(QStringLiteral("crop_handler.png"));
    const QSizeF handleSize = handleImage.size() * kHandleImageScale;
    // Added bottom to top: the corners, then the side handles clockwise from the top.
    const int order[] = {SelectedTopLeft,   SelectedTopRight,    SelectedBottomRight,  SelectedBottomLeft,
                         SelectedTopMiddle, SelectedRightMiddle, SelectedBottomMiddle, SelectedLeftMiddle};
    for (int selected : order) {
        auto* handleView = new platform::ImageView(QRectF(QPointF(), handleSize));
        handleView->setImage(handleImage);
        // The index is the selection constant, not the adding order, so touch testing and drawRect
        // can use the same number for a handle.
        handles_[size_t(selected)] = handleView;
        _pContainer->addSubview(handleView);
    }
    drawRect();
}

platform::ImageView* QSCropView::handle(int selected) const {
    if (selected < 0 || selected >= int(handles_.size())) return nullptr;
    return handles_[size_t(selected)];
}

// Returns false for free mode as well as for unknown modes and then leaves *ratio untouched.
// keepRatioInside relies on this to skip free mode.
bool QSCropView::ratioOf(int mode, Ratio* ratio) {
    switch (mode) {
        case QSCropMode16x9: *ratio = {16, 9}; return true;
        case QSCropMode4x6: *ratio = {4, 6}; return true;
        case QSCropMode8x10: *ratio = {8, 10}; return true;
        case QSCropMode5x7: *ratio = {5, 7}; return true;
        case QSCropModeSquare: *ratio = {1, 1}; return true;
        default: return false;
    }
}

// A side handle changes one dimension alone, which would break a fixed ratio. Hiding it also
// disables it, because cropTouchBegan passes over hidden handles.
void QSCropView::hiddenSideButtons(bool hidden) {
    for (int side : {SelectedTopMiddle, SelectedBottomMiddle, SelectedLeftMiddle, SelectedRightMiddle})
        handles_[size_t(side)]->setHidden(hidden);
}

void QSCropView::setCropMode(int mode) {
    // The range test relies on QSCropModeFree being the lowest and QSCropModeSquare the highest
    // mode. A new mode belongs between them and needs an entry in ratioOf. A rejected mode changes
    // nothing.
    if (mode < QSCropModeFree || mode > QSCropModeSquare) {
        MX_TRACE_FAILED();
        return;
    }
    _currentCropMode = mode;
    hiddenSideButtons(mode != QSCropModeFree);
    setCropFrameRect(mode);
}

void QSCropView::setCropFrameRect(int mode) {
    // Free mode has no shape to enforce, so the present frame stays as it is.
    if (mode == QSCropModeFree) return;
    Ratio ratio{};
    if (!ratioOf(mode, &ratio)) {
        MX_TRACE_FAILED();
        return;
    }
    const bool wide = mode == QSCropMode16x9 || mode == QSCropModeSquare;
    const QSizeF size = frameSizeWithScaleWidthScale(ratio.width, ratio.height, wide ? 0.8 : 0.6);
    const QSizeF container = _pContainer->bounds().size();
    cropFrame_ = QRectF(container.width() / 2 - size.width() / 2, container.height() / 2 - size.height() / 2,
                        size.width(), size.height());
    drawRect();
}

// Width leads and height follows from the ratio. In a 400 by 300 container, 16:9 at 0.8 gives 320
// by 180. 4:6 at 0.6 gives 240 by 360, which is too tall, so it shrinks to 200 by 300.
QSizeF QSCropView::frameSizeWithScaleWidthScale(double widthNumber, double heightNumber, double fraction) {
    const QSizeF container = _pContainer->bounds().size();
    double width = fraction * container.width();
    double height = width * heightNumber / widthNumber;
    if (height > container.height()) {
        // The width must be scaled before the height is overwritten, as the factor uses the old
        // height.
        width *= container.height() / height;
        height = container.height();
    }
    return QSizeF(width, height);
}

void QSCropView::setPrvCropFrame(const QRectF& rect) {
    // A rectangle handed in need not match any ratio, so the mode falls back to free.
    _currentCropMode = QSCropModeFree;
    hiddenSideButtons(false);
    cropFrame_ = rect;
    drawRect();
}

QRectF QSCropView::increaseBoarderRect(const QRectF& rect, double border) {
    return rect.adjusted(-border, -border, border, border);
}

QSizeF QSCropView::sizeWithCurrentMode(int mode, const QSizeF& wanted) const {
    const QSizeF container = _pContainer->bounds().size();
    // The container is applied after the minimum, so in a container smaller than kMinimumSide the
    // container wins.
    double w = std::min(std::max(kMinimumSide, wanted.width()), container.width());
    double h = std::min(std::max(kMinimumSide, wanted.height()), container.height());
    if (mode == QSCropModeFree) return QSizeF(w, h);
    Ratio ratio{};
    if (!ratioOf(mode, &ratio)) {
        MX_TRACE_FAILED();
        return QSizeF(w, h);
    }
    h = w * ratio.height / ratio.width;
    // Reads selectedObject_, so the result depends on the drag in progress. A top corner may use
    // the full container height; otherwise only the room below the frame's top counts. With 16:9,
    // container height 300, top at 200 and width 320, the height 180 is cut to 100 and the width
    // to about 178.
    const bool topCorner = selectedObject_ == SelectedTopLeft || selectedObject_ == SelectedTopRight;
    const double limit = topCorner ? container.height() : container.height() - cropFrame_.y();
    if (h > limit) {
        h = limit;
        w = h * ratio.width / ratio.height;
    }
    return QSizeF(w, h);
}

void QSCropView::cropTouchBegan(const QPointF& point) {
    selectedObject_ = SelectedNothing;
    // Corners have the lowest constants and are tried first, so a corner wins where its reach
    // overlaps a side handle's. Handles come before the frame, so a touch near a corner resizes
    // even when it lies inside the frame.
    for (int selected = SelectedTopLeft; selected <= SelectedRightMiddle; ++selected) {
        platform::ImageView* handleView = handles_[size_t(selected)];
        if (handleView->isHidden()) continue;
        if (increaseBoarderRect(handleView->frame(), kHandleReach).contains(point)) {
            selectedObject_ = selected;
            break;
        }
    }
    if (selectedObject_ == SelectedNothing) {
        const QRectF& f = cropFrame_;
        const bool inside = f.x() < point.x() && point.x() < f.right() && f.y() < point.y() && point.y() < f.bottom();
        if (inside) selectedObject_ = SelectedFrame;
    }
    selectedPoint_ = point;
}

void QSCropView::resizeBy(int selected, const QPointF& p) {
    QRectF& f = cropFrame_;
    // Taken before setSize, which keeps the top left corner and so shifts these two edges. For the
    // top left handle of a frame at (100, 75) of 200 by 150, dragged to (150, 100), they are 300
    // and 225. The wanted size is 150 by 125, and moving left and top afterwards keeps the
    // opposite corner still. A drag past the opposite edge gives a negative size, which is raised
    // to the minimum.
    const double right = f.right();
    const double bottom = f.bottom();
    QSizeF wanted;
    switch (selected) {
        case SelectedTopLeft: wanted = QSizeF(right - p.x(), bottom - p.y()); break;
        case SelectedTopRight: wanted = QSizeF(p.x() - f.x(), bottom - p.y()); break;
        case SelectedBottomRight: wanted = QSizeF(p.x() - f.x(), p.y() - f.y()); break;
        case SelectedBottomLeft: wanted = QSizeF(right - p.x(), p.y() - f.y()); break;
        case SelectedTopMiddle: wanted = QSizeF(f.width(), std::max(kMinimumSide, bottom - p.y())); break;
        case SelectedBottomMiddle: wanted = QSizeF(f.width(), std::max(kMinimumSide, p.y() - f.y())); break;
        case SelectedLeftMiddle: wanted = QSizeF(std::max(kMinimumSide, right - p.x()), f.height()); break;
        case SelectedRightMiddle: wanted = QSizeF(std::max(kMinimumSide, p.x() - f.x()), f.height()); break;
        default: return;
    }
    const QSizeF size = sizeWithCurrentMode(_currentCropMode, wanted);
    f.setSize(size);
    const bool movesLeftEdge =
        selected == SelectedTopLeft || selected == SelectedBottomLeft || selected == SelectedLeftMiddle;
    const bool movesTopEdge = selected == SelectedTopLeft || selected == SelectedTopRight || selected == SelectedTopMiddle;
    if (movesLeftEdge) f.moveLeft(right - size.width());
    if (movesTopEdge) f.moveTop(bottom - size.height());
}

// In a ratio mode a frame that the minimum size pushed past the right or bottom edge is shrunk
// on both sides about its fixed corner, so that drawing need not cut it out of shape.
void QSCropView::keepRatioInside(int selected) {
    Ratio ratio{};
    // The corners are the first four constants, so side handles leave here, as does free mode.
    if (!ratioOf(_currentCropMode, &ratio) || selected > SelectedBottomLeft) return;
    QRectF& f = cropFrame_;
    // Guards the divisions below against a zero width or height.
    if (f.isEmpty()) return;
    const QSizeF container = _pContainer->bounds().size();
    // The largest scale that fits both ways. A square of 80 at x = 360 in a container 400 wide has
    // 40 left, so with enough room below it is scaled by 0.5 to 40.
    const double fit = std::min({1.0, (container.width() - f.x()) / f.width(), (container.height() - f.y()) / f.height()});
    if (fit >= 1.0 || fit <= 0) return;
    const double right = f.right();
    const double bottom = f.bottom();
    f.setSize(f.size() * fit);
    if (selected == SelectedTopLeft || selected == SelectedTopRight) f.moveBottom(bottom);
    if (selected == SelectedTopLeft || selected == SelectedBottomLeft) f.moveRight(right);
}

void QSCropView::cropTouchMoved(const QPointF& point) {
    const QSizeF container = _pContainer->bounds().size();
    // Holding the point inside the container means a finger that leaves the view acts as if it
    // stopped at the border.
    const QPointF p(std::clamp(point.x(), 0.0, container.width()), std::clamp(point.y(), 0.0, container.height()));
    QRectF& f = cropFrame_;
    if (selectedObject_ == SelectedFrame) {
        const QPointF delta = p - selectedPoint_;
        // The inner max keeps the upper bound from falling below 0 when the frame is larger than
        // the container; std::clamp requires ordered bounds.
        f.moveTo(std::clamp(f.x() + delta.x(), 0.0, std::max(0.0, container.width() - f.width())),
                 std::clamp(f.y() + delta.y(), 0.0, std::max(0.0, container.height() - f.height())));
    } else if (selectedObject_ != SelectedNothing) {
        resizeBy(selectedObject_, p);
    }
    selectedPoint_ = p;
    // The frame is slid back here, not cut, so its size survives. This has to precede
    // keepRatioInside, which measures the room from the frame's origin.
    if (f.x() < 0) f.moveLeft(0);
    if (f.y() < 0) f.moveTop(0);
    keepRatioInside(selectedObject_);
    drawRect();
}

void QSCropView::cropTouchEnded(const QPointF& point) {
    selectedObject_ = SelectedNothing;
    selectedPoint_ = point;
    drawRect();
}

void QSCropView::drawRect() {
    const QSizeF container = _pContainer->bounds().size();
    std::fill(bitmap_.begin(), bitmap_.end(), kDimmed);
    // Kept inside the container on every side, whatever rectangle was handed in.
    QRectF& f = cropFrame_;
    // Position first, because the room left for width and height depends on it. A frame at x = 350
    // of width 100 in a container 400 wide is cut to width 50, and the result is stored back in
    // cropFrame_.
    const double x = std::clamp(f.x(), 0.0, container.width());
    const double y = std::clamp(f.y(), 0.0, container.height());
    const double w = std::clamp(f.width(), 0.0, container.width() - x);
    const double h = std::clamp(f.height(), 0.0, container.height() - y);
    f = QRectF(x, y, w, h);
    // The bitmap may be a fraction smaller than the container, so whole-number bounds are limited
    // again to keep the memset inside the buffer.
    const int left = std::min(int(x), bitmapWidth_);
    const int top = std::min(int(y), bitmapHeight_);
    const int columns = std::min(int(w), bitmapWidth_ - left);
    const int rows = std::min(int(h), bitmapHeight_ - top);
    for (int row = top; row < top + rows; ++row)
        std::memset(bitmap_.data() + size_t(row) * size_t(bitmapWidth_) + size_t(left), 0, size_t(std::max(0, columns)));
    if (bitmapWidth_ > 0 && bitmapHeight_ > 0) {
        // The row length is passed explicitly because the rows are packed, while QImage otherwise
        // expects rows aligned to four bytes.
        QImage alpha(bitmap_.data(), bitmapWidth_, bitmapHeight_, bitmapWidth_, QImage::Format_Alpha8);
        // The QImage only wraps bitmap_, so the copy gives the view pixels that the next repaint
        // cannot change.
        maskView_->setImage(platform::Image(alpha.copy()));
    }
    // Listed in the order of the selection constants: four corners, then top, bottom, left, right.
    // This differs from the clockwise adding order in initView.
    const QPointF centres[] = {{x, y},         {x + w, y},         {x + w, y + h},     {x, y + h},
                               {x + w / 2, y}, {x + w / 2, y + h}, {x, y + h / 2},     {x + w, y + h / 2}};
    for (int selected = SelectedTopLeft; selected <= SelectedRightMiddle; ++selected)
        handles_[size_t(selected)]->setCenter(centres[selected]);
}

// Only the first touch counts. With no touch the result is the container's top left corner, which
// the callers treat as a real point.
QPointF QSCropView::touchPoint(const platform::Touches& touches) const {
    if (touches.empty() || !touches.front()) return QPointF(0, 0);
    return touches.front()->locationInView(_pContainer);
}

void QSCropView::touchesBegan(const platform::Touches& touches) { cropTouchBegan(touchPoint(touches)); }

void QSCropView::touchesMoved(const platform::Touches& touches) { cropTouchMoved(touchPoint(touches)); }

void QSCropView::touchesEnded(const platform::Touches& touches) { cropTouchEnded(touchPoint(touches)); }
