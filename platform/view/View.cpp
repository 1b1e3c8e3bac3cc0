/*
 * Keeps a tree of views on top of QGraphicsItem, with two sets of values: the model, which setters
 * write, and what is shown, which may be in mid-animation. A setter for an animated property
 * reports to the Animator through willChange() before it writes, then the item is brought up to
 * date, by syncPresentation() or a repaint. Changes to the tree keep the subview list, the
 * superview pointer, the item's parent and the z values in step, and then tell the moved branch if
 * its window changed. Geometry and hit testing use the model, while drawing uses the shown values.
 */
#include "platform/view/View.h"

#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/controller/ViewController.h"
#include "platform/gesture/GestureRecognizer.h"
#include "platform/view/ViewRenderer.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
// Tiny z offset per place in the subview list: it orders siblings of equal zPosition_ without
// outweighing ordinary differences between z positions.
constexpr double kSiblingStep = 1e-6;
}

// A frame of (10, 20, 100, 50) becomes bounds (0, 0, 100, 50) and center (60, 45).
View::View(const QRectF& frame) {
    bounds_ = QRectF(QPointF(0, 0), frame.size());
    center_ = frame.center();
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    syncPresentation();
}

View::~View() {
    Animator::shared().viewDestroyed(this);
    TransitionRunner::shared().viewDestroyed(this);
    recognizers_.clear();
    // Child items are deleted by the QGraphicsItem destructor, after this body and after subviews_
    // itself is gone. With superview_ cleared, a child's destructor does not reach back into that
    // list.
    for (View* child : subviews_) child->superview_ = nullptr;
    subviews_.clear();
    // A view deleted while still in the tree takes itself out of its parent's list, which would
    // otherwise keep a dangling pointer.
    if (superview_) {
        auto& siblings = superview_->subviews_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        superview_ = nullptr;
    }
    if (controller_) controller_->viewWasDestroyed(this);
}

// ---- geometry ----

QRectF View::frame() const {
    // Without transforms the frame follows from the center alone: center (60, 45), anchor (0.5,
    // 0.5) and size 100 x 50 give the origin (10, 20).
    if (transform_.isIdentity() && layerTransform_.isIdentity()) {
        const QSizeF size = bounds_.size();
        return QRectF(center_.x() - anchorPoint_.x() * size.width(), center_.y() - anchorPoint_.y() * size.height(),
                      size.width(), size.height());
    }
    // Otherwise it is the upright box around the transformed bounds: the same view after a quarter
    // turn has the frame (35, -5, 50, 100).
    return transformToSuperview().mapRect(bounds_);
}

// Sets the size before any transform and keeps the bounds origin. With a scale of 2, a width set
// to 100 therefore reads back from frame() as 200.
void View::setFrame(const QRectF& frame) {
    setBounds(QRectF(bounds_.topLeft(), frame.size()));
    setCenter(QPointF(frame.x() + anchorPoint_.x() * frame.width(), frame.y() + anchorPoint_.y() * frame.height()));
}

void View::setBounds(const QRectF& bounds) {
    if (bounds == bounds_) return;
    // Must come before the write, while modelValue() still returns the old value.
    willChange(AnimatedProperty::Bounds);
    const bool resized = bounds.size() != bounds_.size();
    bounds_ = bounds;
    // Layout runs inside this call, so bounds_ has to hold the new size already. A change of
    // origin alone moves the content without a layout.
    if (resized) setNeedsLayout();
    syncPresentation();
}

void View::setCenter(const QPointF& center) {
    if (center == center_) return;
    willChange(AnimatedProperty::Center);
    center_ = center;
    syncPresentation();
}

// The center stays put, so the view itself moves: going from (0.5, 0.5) to (0, 0) shifts a 100 x
// 50 view by (50, 25).
void View::setAnchorPoint(const QPointF& unitPoint) {
    anchorPoint_ = unitPoint;
    syncPresentation();
}

void View::setTransform(const QTransform& transform) {
    if (transform == transform_) return;
    willChange(AnimatedProperty::Transform);
    transform_ = transform;
    syncPresentation();
}

void View::setLayerTransform(const LayerTransform& transform) {
    if (transform == layerTransform_) return;
    willChange(AnimatedProperty::LayerTransform);
    layerTransform_ = transform;
    syncPresentation();
}

void View::setZPosition(double z) {
    zPosition_ = z;
    // Without a superview there is nothing to order; attach() applies the value when the view is
    // added.
    if (superview_) superview_->restack();
}

static QTransform transformFor(const QRectF& bounds, const QPointF& anchor, const QPointF& center,
                               const LayerTransform& layer, const QTransform& affine) {
    const QPointF pivot(bounds.x() + anchor.x() * bounds.width(), bounds.y() + anchor.y() * bounds.height());
    // QTransform products apply from left to right: the anchor goes to the origin, is transformed
    // there and then lands on the center. With bounds (0, 0, 100, 50), the middle as anchor and
    // center (60, 45), the corner (0, 0) goes to (-50, -25) and then (10, 20).
    return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * layer.toTransform() * affine *
           QTransform::fromTranslate(center.x(), center.y());
}

QTransform View::transformToSuperview() const {
    return transformFor(bounds_, anchorPoint_, center_, layerTransform_, transform_);
}

QTransform View::transformToWindow() const {
    QTransform total;
    // Stops before the root, whose own transform is left out: window points are points in the root
    // view's coordinates.
    for (const View* view = this; view && view->superview_; view = view->superview_) {
        total = total * view->transformToSuperview();
    }
    return total;
}

// A null view stands for the window, here and in the two conversions below. Two views need a
// common root for the result to mean anything.
QPointF View::convertPointTo(const QPointF& point, const View* view) const {
    const QPointF inWindow = transformToWindow().map(point);
    if (!view) return inWindow;
    return view->transformToWindow().inverted().map(inWindow);
}

QPointF View::convertPointFrom(const QPointF& point, const View* view) const {
    const QPointF inWindow = view ? view->transformToWindow().map(point) : point;
    return transformToWindow().inverted().map(inWindow);
}

QRectF View::convertRectTo(const QRectF& rect, const View* view) const {
    QTransform total = transformToWindow();
    // The matrices are joined before the rectangle is mapped. Mapping twice would take a bounding
    // box of a bounding box and grow the result under rotation.
    if (view) total = total * view->transformToWindow().inverted();
    return total.mapRect(rect);
}

// ---- look ----

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so setting 1.5 on an opaque view counts as no change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    willChange(AnimatedProperty::Alpha);
    alpha_ = alpha;
    syncPresentation();
}

void View::setHidden(bool hidden) {
    hidden_ = hidden;
    setVisible(!hidden);
}

void View::setBackgroundColor(const QColor& color) {
    if (color == backgroundColor_) return;
    willChange(AnimatedProperty::BackgroundColor);
    backgroundColor_ = color;
    // A repaint is enough, since paint() asks for the shown colour itself.
    update();
}

void View::setClipsToBounds(bool clips) {
    clipsToBounds_ = clips;
    updateClipFlags();
}

void View::setCornerRadius(double radius) {
    // shape() depends on the radius, and Qt needs this call before the geometry changes.
    prepareGeometryChange();
    cornerRadius_ = std::max(0.0, radius);
    updateClipFlags();
}

void View::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    update();
}

void View::setBorderColor(const QColor& color) {
    borderColor_ = color;
    update();
}

void View::setMaskPath(const QPainterPath& path) {
    prepareGeometryChange();
    maskPath_ = path;
    // Areas covered twice become holes: a circle inside a rectangle cuts an opening, for drawing
    // and for touches alike.
    maskPath_.setFillRule(Qt::OddEvenFill);
    updateClipFlags();
}

// Has to run after a change to the mask, the clipping or the corner radius. A mask clips the view
// and its children; clipping with square corners affects the children only, and rounded corners
// make it cover the view's own drawing too.
void View::updateClipFlags() {
    const bool masked = !maskPath_.isEmpty();
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, clipsToBounds_ || masked);
    setFlag(QGraphicsItem::ItemClipsToShape, masked || (clipsToBounds_ && cornerRadius_ > 0));
    update();
}

void View::setNeedsDisplay() { update(); }

// Depth first, the view itself before its subviews, so the first match in that order wins when
// tags repeat.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (View* child : subviews_) {
        if (View* found = child->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::setContentSuppressed(bool suppressed) {
    contentSuppressed_ = suppressed;
    update();
}

// ---- presentation ----

template <typename T>
static T shownValue(const View* view, AnimatedProperty property, const T& model) {
    // The model value is the answer when nothing animates the property, or when the animated value
    // holds another type.
    if (auto value = Animator::shared().presentationValue(view, property)) {
        if (auto typed = std::get_if<T>(&*value)) return *typed;
    }
    return model;
}

QPointF View::presentationCenter() const { return shownValue(this, AnimatedProperty::Center, center_); }
QRectF View::presentationBounds() const { return shownValue(this, AnimatedProperty::Bounds, bounds_); }
double View::presentationAlpha() const { return shownValue(this, AnimatedProperty::Alpha, alpha_); }
QTransform View::presentationTransform() const { return shownValue(this, AnimatedProperty::Transform, transform_); }
LayerTransform View::presentationLayerTransform() const {
    return shownValue(this, AnimatedProperty::LayerTransform, layerTransform_);
}
QColor View::presentationBackgroundColor() const {
    return shownValue(this, AnimatedProperty::BackgroundColor, backgroundColor_);
}

AnimatedValue View::modelValue(AnimatedProperty property) const {
    switch (property) {
        case AnimatedProperty::Center: return center_;
        case AnimatedProperty::Bounds: return bounds_;
        case AnimatedProperty::Alpha: return alpha_;
        case AnimatedProperty::BackgroundColor: return backgroundColor_;
        case AnimatedProperty::Transform: return transform_;
        case AnimatedProperty::LayerTransform: return layerTransform_;
    }
    return alpha_;
}

void View::willChange(AnimatedProperty property) { Animator::shared().propertyWillChange(this, property); }

void View::syncPresentation() {
    if (!MainQueue::isMainThread()) MX_TRACE("a view was changed off the main thread");
    const QRectF shownBounds = presentationBounds();
    const QPointF shownCenter = presentationCenter();
    // boundingRect() returns shownBounds_, so the scene must hear of the change while the old
    // rectangle is still in place.
    if (shownBounds != boundingRect()) prepareGeometryChange();
    shownBounds_ = shownBounds;
    setPos(shownCenter);
    // The center is already in the item's position, which Qt applies after the transform, so zero
    // is passed here to avoid adding it twice. The qualified name matters: View::setTransform()
    // would write the model and call back into this method.
    QGraphicsItem::setTransform(transformFor(shownBounds, anchorPoint_, QPointF(0, 0), presentationLayerTransform(),
                                             presentationTransform()));
    setOpacity(presentationAlpha());
    update();
}

// ---- hierarchy ----

Window* View::window() const {
    const View* top = this;
    while (top->superview_) top = top->superview_;
    // Only the root's host counts; a branch that hangs in no window gives null.
    return top->windowHost_;
}

// A view counts as its own descendant.
bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

void View::addSubview(View* view) { insertSubview(view, int(subviews_.size())); }

void View::insertSubview(View* view, int index) {
    // Adding an ancestor, or the view to itself, would close a loop that the walks up and down the
    // tree could not leave.
    if (!view || view == this || isDescendantOf(view)) return;
    attach(view, index);
}

void View::insertSubviewBelow(View* view, View* sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    int index = int(it - subviews_.begin());
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        // attach() removes the view before inserting it, which shifts later siblings down by one.
        // Moving A below C in A, B, C: C is at 2, the index becomes 1, and the result is B, A, C.
        if (own < it) index--;
    }
    insertSubview(view, index);
}

void View::insertSubviewAbove(View* view, View* sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    // One place past the sibling, with the same correction: moving A above B in A, B, C gives 2,
    // then 1, and the result is B, A, C.
    int index = int(it - subviews_.begin()) + 1;
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        if (own < it) index--;
    }
    insertSubview(view, index);
}

void View::bringSubviewToFront(View* view) {
    // The count is one too many once the view has been taken out; attach() clamps it to the end.
    if (view && view->superview_ == this) attach(view, int(subviews_.size()));
}

void View::sendSubviewToBack(View* view) {
    if (view && view->superview_ == this) attach(view, 0);
}

void View::attach(View* view, int index) {
    // Read before the view is taken out, as window() depends on its superview.
    Window* oldWindow = view->window();
    // Within the same parent this is only a reordering: the item keeps its parent and the add and
    // remove hooks stay silent.
    if (view->superview_ == this) {
        subviews_.erase(std::remove(subviews_.begin(), subviews_.end(), view), subviews_.end());
    } else {
        view->detachFromSuperview();
    }
    index = std::clamp(index, 0, int(subviews_.size()));
    subviews_.insert(subviews_.begin() + index, view);
    if (view->superview_ != this) {
        view->superview_ = this;
        view->setParentItem(this);
        didAddSubview(view);
    }
    restack();
    Window* newWindow = window();
    // A move between two parents in one window is not reported. That is why detachFromSuperview()
    // sends no notice and leaves it to its callers.
    if (oldWindow != newWindow) view->propagateWindowChange(oldWindow, newWindow);
}

void View::detachFromSuperview() {
    if (!superview_) return;
    View* parent = superview_;
    // Called while the view is still in the list, so the hook sees the tree as it was.
    parent->willRemoveSubview(this);
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    superview_ = nullptr;
    setParentItem(nullptr);
    // Without a parent the item would stay in the scene as a top-level one and go on being drawn.
    // Removing it hands ownership to the caller.
    if (scene()) scene()->removeItem(this);
    parent->restack();
}

void View::removeFromSuperview() {
    Window* oldWindow = window();
    detachFromSuperview();
    if (oldWindow) propagateWindowChange(oldWindow, nullptr);
}

void View::restack() {
    for (size_t i = 0; i < subviews_.size(); ++i) {
        // Three siblings at z 0 get 0, 0.000001 and 0.000002, so the later one is drawn on top.
        subviews_[i]->setZValue(subviews_[i]->zPosition_ + double(i) * kSiblingStep);
    }
}

void View::propagateWindowChange(Window* oldWindow, Window* newWindow) {
    didMoveToWindow();
    for (auto& recognizer : recognizers_) recognizer->reset();
    if (controller_) controller_->viewDidMoveToWindow(newWindow);
    // Walks a copy, because the hooks may add or remove subviews and so invalidate iterators of
    // the real list.
    const std::vector<View*> children = subviews_;
    for (View* child : children) child->propagateWindowChange(oldWindow, newWindow);
}

// ---- touches ----

bool View::pointInside(const QPointF& point) const {
    // The right and bottom edges are outside: bounds 100 wide take x = 0 but not x = 100, so two
    // views that share an edge do not both claim a point on it.
    const bool inBounds = point.x() >= bounds_.left() && point.x() < bounds_.right() && point.y() >= bounds_.top() &&
                          point.y() < bounds_.bottom();
    if (!inBounds) return false;
    return maskPath_.isEmpty() || maskPath_.contains(point);
}

View* View::hitTest(const QPointF& point) {
    // Model values decide: a view fading in towards alpha 1 takes touches while it is still faint,
    // and a moving one is hit at its destination.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    // Comes before the search of the subviews, so a part of a subview that sticks out of this view
    // gets no touches.
    if (!pointInside(point)) return nullptr;
    // While a transition draws this view, what shows is a picture: the screen being left or
    // the one coming may not be touched until it has settled.
    if (TransitionRunner::shared().isRunning(this)) return this;
    // Later subviews are asked first, and each gets the point in its own coordinates. If none
    // takes it, the hit is this view.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* child = *it;
        const QPointF inChild = child->transformToSuperview().inverted().map(point);
        if (View* hit = child->hitTest(inChild)) return hit;
    }
    return this;
}

// By default touches climb to the superview until a view overrides the method; at the root they
// are dropped. The other three phases work alike.
void View::touchesBegan(const Touches& touches) {
    if (superview_) superview_->touchesBegan(touches);
}
void View::touchesMoved(const Touches& touches) {
    if (superview_) superview_->touchesMoved(touches);
}
void View::touchesEnded(const Touches& touches) {
    if (superview_) superview_->touchesEnded(touches);
}
void View::touchesCancelled(const Touches& touches) {
    if (superview_) superview_->touchesCancelled(touches);
}

void View::addGestureRecognizer(GestureRecognizer* recognizer) {
    if (!recognizer) return;
    recognizer->setView(this);
    // The list owns the recogniser from here on, so one pointer may be added only once.
    recognizers_.emplace_back(recognizer);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer) {
    // Erasing the entry ends the view's ownership; the caller should not use the pointer
    // afterwards.
    recognizers_.erase(std::remove_if(recognizers_.begin(), recognizers_.end(),
                                      [recognizer](const auto& owned) { return owned.get() == recognizer; }),
                       recognizers_.end());
}

std::vector<GestureRecognizer*> View::gestureRecognizers() const {
    std::vector<GestureRecognizer*> list;
    for (const auto& recognizer : recognizers_) list.push_back(recognizer.get());
    return list;
}

// ---- layout ----

QSizeF View::sizeThatFits(const QSizeF&) const { return bounds_.size(); }

// The top left corner of the frame stays in place while the size changes.
void View::sizeToFit() {
    const QRectF old = frame();
    const QSizeF size = sizeThatFits(old.size());
    setFrame(QRectF(old.topLeft(), size));
}

// Layout runs at once: screens here place their views explicitly and tests read the result
// without a layout pass.
void View::setNeedsLayout() { layoutSubviews(); }

// Nothing is ever pending, since setNeedsLayout() has already done the work.
void View::layoutIfNeeded() {}

// ---- animations ----

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    Animator::shared().animate(duration, animations, std::move(completion));
}

void View::addAnimation(const LayerAnimation& animation, const QString& key) {
    Animator::shared().addLayerAnimation(this, animation, key);
}

// A key can name a layer animation or a transition, so both owners are asked to drop it.
void View::removeAnimation(const QString& key) {
    Animator::shared().removeLayerAnimation(this, key);
    TransitionRunner::shared().remove(this, key);
}

void View::removeAllAnimations() {
    Animator::shared().removeAllAnimations(this);
    TransitionRunner::shared().remove(this, QString());
}

bool View::hasAnimation(const QString& key) const { return Animator::shared().hasLayerAnimation(this, key); }

void View::addTransition(const Transition& transition, const QString& key) {
    TransitionRunner::shared().add(this, transition, key);
}

QImage View::snapshot(double scale) { return ViewRenderer::image(this, scale); }

// ---- drawing ----

QRectF View::boundingRect() const { return shownBounds_; }

// Used for clipping, in the view's own coordinates. A mask alone may reach beyond the bounds; with
// clipping on, it is cut to the outline, so a mask 120 wide on a view 100 wide ends at 100.
QPainterPath View::shape() const {
    QPainterPath outline;
    if (cornerRadius_ > 0) {
        outline.addRoundedRect(shownBounds_, cornerRadius_, cornerRadius_);
    } else {
        outline.addRect(shownBounds_);
    }
    if (maskPath_.isEmpty()) return outline;
    if (!clipsToBounds_) return maskPath_;
    return maskPath_.intersected(outline);
}

void View::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Skips only this view's own drawing; subviews are separate items and still paint.
    if (contentSuppressed_) return;
    const QRectF bounds = shownBounds_;
    const QColor background = presentationBackgroundColor();
    if (background.alpha() > 0) {
        if (cornerRadius_ > 0) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(background);
            painter->drawRoundedRect(bounds, cornerRadius_, cornerRadius_);
            painter->restore();
        } else {
            painter->fillRect(bounds, background);
        }
    }
    // Content lies over the background and under the border. The save and restore around both keep
    // their pen, brush and hints out of draw().
    draw(painter, bounds);
    if (borderWidth_ > 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(borderColor_, borderWidth_));
        painter->setBrush(Qt::NoBrush);
        // A pen straddles its line, so the line moves in by half the width: a border of 4 on 100 x
        // 50 runs along (2, 2, 96, 46) and stays inside the bounds.
        const double inset = borderWidth_ / 2;
        const QRectF edge = bounds.adjusted(inset, inset, -inset, -inset);
        if (cornerRadius_ > 0) {
            painter->drawRoundedRect(edge, cornerRadius_, cornerRadius_);
        } else {
            painter->drawRect(edge);
        }
        painter->restore();
    }
}

void View::draw(QPainter*, const QRectF&) {}

}  // namespace platform
