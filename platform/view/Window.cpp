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
QPointer<Window>& keyWindowSlot() {
    static QPointer<Window> key;
    return key;
}
}  // namespace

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
    if (controller == rootController_) return;
    if (rootController_) {
        if (rootController_->isViewLoaded()) rootController_->view()->removeFromSuperview();
        delete rootController_;
    }
    rootController_ = controller;
    if (!controller) return;
    View* content = controller->view();
    content->setFrame(bounds());
    root_->insertSubview(content, 0);
}

void Window::setZoom(double zoom) {
    zoom_ = zoom > 0 ? zoom : 1;
    widget_->resetTransform();
    widget_->scale(zoom_, zoom_);
    widget_->setFixedSize(int(std::lround(profile_.screenWidth * zoom_)), int(std::lround(profile_.screenHeight * zoom_)));
}

double Window::zoomToFit(const DeviceProfile& profile, const QSizeF& available) {
    const double fit = std::min(available.width() / profile.screenWidth, available.height() / profile.screenHeight);
    return std::clamp(fit, 0.25, std::max(1.0, profile.scale));
}

// The widget is exactly the screen times the zoom and shows the scene from its top-left corner,
// so the mapping is the zoom alone (also for a widget never shown, whose viewport is not laid out).
QPoint Window::widgetPoint(const QPointF& windowPoint) const { return (windowPoint * zoom_).toPoint(); }

QPointF Window::windowPoint(const QPointF& widgetPoint) const { return widgetPoint / zoom_; }

QImage Window::renderImage(double scale) {
    if (scale <= 0) scale = profile_.scale;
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
