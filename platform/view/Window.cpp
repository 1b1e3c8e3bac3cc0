/*
 * Holds a device's screen as a root view in a graphics scene and maps between widget pixels and
 * window points. fitToWidget() works out zoom_ and margin_ from the widget's size, and both the
 * widget's painting transform and the two point conversions rest on them, so input and picture
 * stay aligned. renderImage() paints the scene without the widget, so its size depends on the
 * scale asked for and not on the zoom.
 */
#include "platform/view/Window.h"

#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/TransitionRunner.h"
#include "platform/controller/ViewController.h"
#include "platform/view/View.h"
#include "platform/view/WindowWidget.h"

namespace platform {

namespace {
// The QPointer clears itself when its window is destroyed, so keyWindow() then answers null.
QPointer<Window>& keyWindowSlot() {
    static QPointer<Window> key;
    return key;
}
}  // namespace

// The order counts: the dispatcher needs the root view, the widget's constructor already asks for
// touches(), and setZoom() needs the widget.
Window::Window(const DeviceProfile& profile) : profile_(profile), scene_(std::make_unique<QGraphicsScene>()) {
    const QRectF screen = profile_.screenBounds();
    scene_->setSceneRect(screen);
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    root_ = new View(screen);
    root_->setBackgroundColor(Qt::black);
    root_->setWindowHost(this);
    scene_->addItem(root_);
    touches_ = std::make_unique<TouchDispatcher>(root_);
    widget_ = std::make_unique<WindowWidget>(this, scene_.get());
    setZoom(1);
}

// Touches are cancelled while the views they may refer to still exist. The widget goes before the
// dispatcher, because its mouse helper was built on it. The root is deleted here, which takes it
// out of the scene; the scene itself, a member, is destroyed afterwards and would otherwise delete
// the root too.
Window::~Window() {
    touches_->cancelAll();
    if (rootController_) {
        delete rootController_;
        rootController_ = nullptr;
    }
    widget_.reset();
    touches_.reset();
    delete root_;
    root_ = nullptr;
}

Window* Window::keyWindow() { return keyWindowSlot().data(); }

void Window::makeKey() { keyWindowSlot() = this; }

void Window::makeKeyAndVisible() {
    makeKey();
    widget_->show();
}

QRectF Window::bounds() const { return profile_.screenBounds(); }

void Window::setRootViewController(ViewController* controller) {
    // Without this return, setting the present controller again would delete it and then use it.
    if (controller == rootController_) return;
    if (rootController_) {
        if (rootController_->isViewLoaded()) rootController_->view()->removeFromSuperview();
        delete rootController_;
    }
    rootController_ = controller;
    if (!controller) return;
    View* content = controller->view();
    content->setFrame(bounds());
    // Index 0 is the back, so views already lying on the root stay in front of the new content.
    root_->insertSubview(content, 0);
}

void Window::setZoom(double zoom) {
    if (zoom <= 0) zoom = 1;
    // The widget's minimum size may override the request: 320 x 480 points at zoom 0.25 ask for 80
    // x 120 pixels but get 120 x 120. Fitting afterwards keeps the zoom at 0.25 and leaves a
    // margin of 20 pixels on the left and right.
    widget_->resize(int(std::lround(profile_.screenWidth * zoom)), int(std::lround(profile_.screenHeight * zoom)));
    fitToWidget();
}

double Window::zoomToFit(const DeviceProfile& profile, const QSizeF& available) {
    const double fit = std::min(available.width() / profile.screenWidth, available.height() / profile.screenHeight);
    // The inner max keeps the upper limit at 1 or more, and so above the lower one, as std::clamp
    // requires. With a device scale of 2, a fit of 1.5 stays, 6 becomes 2 and 0.125 becomes 0.25.
    return std::clamp(fit, 0.25, std::max(1.0, profile.scale));
}

// Computed from the widget's size alone, so that it holds also for a widget never shown (whose
// viewport is not laid out yet): the view shows exactly the widget's area of the scene.
void Window::fitToWidget() {
    const QSizeF area = widget_->size();
    const QRectF screen = bounds();
    // The tighter side decides. A 320 x 480 screen in an 800 x 960 widget gets min(2.5, 2) = 2 and
    // a margin of (80, 0); the scene rectangle below then starts at (-40, 0) and measures 400 x
    // 480 points, the widget's whole area.
    const double fit = std::min(area.width() / screen.width(), area.height() / screen.height());
    zoom_ = fit > 0 ? fit : 1;
    margin_ = QPointF((area.width() - screen.width() * zoom_) / 2, (area.height() - screen.height() * zoom_) / 2);
    widget_->setTransform(QTransform::fromScale(zoom_, zoom_));
    widget_->setSceneRect(QRectF(screen.topLeft() - margin_ / zoom_, area / zoom_));
}

QPoint Window::widgetPoint(const QPointF& windowPoint) const { return (margin_ + windowPoint * zoom_).toPoint(); }

// The inverse of widgetPoint() before its rounding. A position in the margin gives a point outside
// bounds(): at zoom 2 with a margin of 80, widget x 40 becomes -20.
QPointF Window::windowPoint(const QPointF& widgetPoint) const { return (widgetPoint - margin_) / zoom_; }

QImage Window::renderImage(double scale) {
    if (scale <= 0) scale = profile_.scale;
    // Animations, transitions and pending layout are brought up to date first, so the picture does
    // not depend on the widget having been painted.
    Animator::shared().syncAll();
    TransitionRunner::shared().syncAll();
    root_->layoutIfNeeded();
    const QRectF screen = bounds();
    QImage image(int(std::lround(screen.width() * scale)), int(std::lround(screen.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene_->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), screen);
    return image;
}

}  // namespace platform
