#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "platform/anim/AnimatedValue.h"
#include "platform/view/LayerTransform.h"
#include "platform/view/Touch.h"

namespace platform {

class GestureRecognizer;
class ViewController;
class Window;
struct LayerAnimation;
struct Transition;

// A rectangle on the screen, in float points, drawn through Qt Graphics View.
//
// Geometry as a phone lays it out: `center` is the view's position in its superview, `bounds`
// its own coordinate space (the origin shifts the subviews, a scroll view's content offset),
// `anchorPoint` the unit point of the bounds that sits on the center and about which the
// transforms turn. `transform` is the 2-D transform, `layerTransform` the 3-D one (turns about
// X, Y and Z seen with a perspective); both apply about the anchor.
//
// Ownership: a view owns its subviews (deleted with it). removeFromSuperview() hands the view
// back to the caller, who deletes it or adds it elsewhere.
//
// Setters change the model value at once; inside View::animate the change is animated and the
// view shows the in-between values (`presentation…()`), while the getters already answer the
// end value, as on a phone. Hit-testing uses the model values.
//
//   auto* box = new View(QRectF(10, 10, 100, 50));
//   box->setBackgroundColor(Qt::red);
//   parent->addSubview(box);
//   View::animate(0.3, [box] { box->setAlpha(0); }, [](bool finished) { ... });
class View : public QGraphicsObject {
    Q_OBJECT

public:
    explicit View(const QRectF& frame = QRectF());
    ~View() override;

    // Geometry.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return bounds_; }
    void setBounds(const QRectF& bounds);
    QPointF center() const { return center_; }
    void setCenter(const QPointF& center);
    QPointF anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const QPointF& unitPoint);
    QTransform transform() const { return transform_; }
    void setTransform(const QTransform& transform);
    LayerTransform layerTransform() const { return layerTransform_; }
    void setLayerTransform(const LayerTransform& transform);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    // The transform from bounds coordinates to the superview's, as the model stands.
    QTransform transformToSuperview() const;

    // Look.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    // A mask path in bounds coordinates, filled with the even-odd rule: only what lies inside is
    // drawn and touchable. An empty path removes the mask.
    QPainterPath maskPath() const { return maskPath_; }
    void setMaskPath(const QPainterPath& path);
    // Asks for the view's own content to be drawn again (draw()).
    void setNeedsDisplay();

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    View* viewWithTag(int tag);

    // The values on screen now (during an animation, between start and end).
    QPointF presentationCenter() const;
    QRectF presentationBounds() const;
    double presentationAlpha() const;
    QTransform presentationTransform() const;
    LayerTransform presentationLayerTransform() const;
    QColor presentationBackgroundColor() const;

    // Hierarchy. Subviews are ordered back to front.
    View* superview() const { return superview_; }
    const std::vector<View*>& subviews() const { return subviews_; }
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    void insertSubviewAbove(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    Window* window() const;
    // The controller whose root view this is, if any.
    ViewController* viewController() const { return controller_; }

    // Coordinates (model values).
    QPointF convertPointTo(const QPointF& point, const View* view) const;
    QPointF convertPointFrom(const QPointF& point, const View* view) const;
    QRectF convertRectTo(const QRectF& rect, const View* view) const;
    QTransform transformToWindow() const;

    // Touches.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // The deepest view under the point (bounds coordinates) that takes touches, or null.
    virtual View* hitTest(const QPointF& point);
    virtual bool pointInside(const QPointF& point) const;
    // Touch handlers; the base passes them on to the superview.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    // Gesture recognisers attached to this view (owned by it).
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    std::vector<GestureRecognizer*> gestureRecognizers() const;

    // Layout.
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // Called once an interface file has built the view and set every outlet.
    virtual void awakeFromLayout() {}
    // Values of an interface file that the platform does not know; kept for the class to read.
    virtual void setLayoutAttribute(const QString& key, const QVariant& value) { attributes_[key] = value; }
    QVariant layoutAttribute(const QString& key) const { return attributes_.value(key); }

    // Block animations of every animatable property (see Animator).
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {});
    // Keyed layer animations and transitions (see Animator and TransitionRunner).
    void addAnimation(const LayerAnimation& animation, const QString& key);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    bool hasAnimation(const QString& key) const;
    void addTransition(const Transition& transition, const QString& key);

    // A picture of the view and its subviews as they are shown now, at the given pixels per point.
    QImage snapshot(double scale = 1.0);

    // QGraphicsItem.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The animator's side: the model value of a property, and showing the presentation.
    AnimatedValue modelValue(AnimatedProperty property) const;
    void syncPresentation();
    void setController(ViewController* controller) { controller_ = controller; }
    void setWindowHost(Window* window) { windowHost_ = window; }
    // Drawing without the item's own transform: used by snapshots and transitions.
    void setContentSuppressed(bool suppressed);
    bool isContentSuppressed() const { return contentSuppressed_; }

protected:
    // The view's own content, in bounds coordinates, over the background and under subviews.
    virtual void draw(QPainter* painter, const QRectF& bounds);
    // Called after a subview was added or before one is removed.
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}
    virtual void didMoveToWindow() {}

private:
    void willChange(AnimatedProperty property);
    void attach(View* view, int index);
    void detachFromSuperview();
    void restack();
    void updateClipFlags();
    void windowChanged(Window* oldWindow, Window* newWindow);
    void propagateWindowChange(Window* oldWindow, Window* newWindow);

    QPointF center_;
    QRectF bounds_;
    QPointF anchorPoint_{0.5, 0.5};
    QTransform transform_;
    LayerTransform layerTransform_;
    double zPosition_ = 0;
    double alpha_ = 1;
    bool hidden_ = false;
    QColor backgroundColor_ = Qt::transparent;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    QColor borderColor_ = Qt::black;
    QPainterPath maskPath_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool contentSuppressed_ = false;
    View* superview_ = nullptr;
    std::vector<View*> subviews_;
    std::vector<std::unique_ptr<GestureRecognizer>> recognizers_;
    ViewController* controller_ = nullptr;
    Window* windowHost_ = nullptr;
    QRectF shownBounds_;
    QVariantMap attributes_;
};

}  // namespace platform
