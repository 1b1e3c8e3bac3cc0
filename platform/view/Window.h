#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/DeviceProfile.h"
#include "platform/view/TouchDispatcher.h"

class QGraphicsScene;

namespace platform {

class View;
class ViewController;
class WindowWidget;

// The device's screen: a root view of the profile's size in points inside a Qt Graphics View
// scene, shown in a real top-level window or rendered offscreen. The window may be resized:
// the screen is scaled to fit it with its aspect kept and centred, and input is mapped back. It owns its root view controller. One window is the key window, on which overlays,
// alerts and modal screens appear.
//
//   Window window(*DeviceProfile::named("phone5"));
//   window.setRootViewController(new HomeController);
//   window.makeKeyAndVisible();          // in tests: makeKey() and no real window
//   QImage shot = window.renderImage();  // pixels: points x device scale
//   // touches from tests: real mouse events on window.widget()->viewport() at
//   // window.widgetPoint(pointInWindow), or touches().begin/move/end directly.
class Window : public QObject {
    Q_OBJECT

public:
    explicit Window(const DeviceProfile& profile = DeviceProfile::current());
    ~Window() override;

    static Window* keyWindow();
    void makeKey();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    View* view() const { return root_; }
    QRectF bounds() const;
    const DeviceProfile& profile() const { return profile_; }
    ViewController* rootViewController() const { return rootController_; }
    void setRootViewController(ViewController* controller);

    // The widget on the desktop; its viewport gets mouse, wheel and touch events.
    WindowWidget* widget() const { return widget_.get(); }
    // Widget pixels per point, as the screen is shown now.
    double zoom() const { return zoom_; }
    // Sizes the widget to show the screen at this zoom.
    void setZoom(double zoom);
    // A zoom showing the whole screen on the given desktop area (at most the device scale).
    static double zoomToFit(const DeviceProfile& profile, const QSizeF& available);
    // Scales the screen into the widget's present size (the widget calls it when resized).
    void fitToWidget();
    QPoint widgetPoint(const QPointF& windowPoint) const;
    QPointF windowPoint(const QPointF& widgetPoint) const;

    // The phone's status bar: recorded only, the desktop window has none.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }

    // The screen as it is shown now, at the given pixels per point (0: the device's scale).
    QImage renderImage(double scale = 0);
    TouchDispatcher& touches() { return *touches_; }
    QGraphicsScene* scene() const { return scene_.get(); }

private:
    DeviceProfile profile_;
    std::unique_ptr<QGraphicsScene> scene_;
    View* root_ = nullptr;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<WindowWidget> widget_;
    ViewController* rootController_ = nullptr;
    double zoom_ = 1;
    QPointF margin_;  // widget pixels left of and above the screen
    bool statusBarHidden_ = false;
};

}  // namespace platform
