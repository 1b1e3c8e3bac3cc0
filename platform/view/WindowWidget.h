#pragma once

#include <QGraphicsView>

namespace platform {

class Window;

// The desktop widget of a Window: shows its scene at the window's zoom and turns mouse, wheel
// and touch events into touches in window points (the mouse is one finger).
class WindowWidget : public QGraphicsView {
    Q_OBJECT

public:
    WindowWidget(Window* window, QGraphicsScene* scene);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    static constexpr int kMouseTouchId = -1;
    bool handleTouch(QEvent* event);

    Window* window_;
    bool mouseDown_ = false;
};

}  // namespace platform
