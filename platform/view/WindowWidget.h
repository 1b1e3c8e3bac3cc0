#pragma once

#include <QGraphicsView>

#include "platform/view/MouseFingers.h"

namespace platform {

class Window;

// The desktop widget of a Window: shows its screen scaled to the widget's size (resizable, the
// aspect kept, black around it), turns mouse, wheel and touch events into touches in window
// points (the mouse's fingers: MouseFingers) and quits on Ctrl+Q as closing does.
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
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    bool handleTouch(QEvent* event);

    Window* window_;
    MouseFingers mouse_;
};

}  // namespace platform
