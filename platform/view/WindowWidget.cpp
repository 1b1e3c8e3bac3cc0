#include "platform/view/WindowWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include "platform/view/TextView.h"
#include "platform/view/Window.h"

namespace platform {

WindowWidget::WindowWidget(Window* window, QGraphicsScene* scene) : QGraphicsView(scene), window_(window) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::black);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(false);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mouseDown_ = true;
    window_->touches().begin(kMouseTouchId, window_->windowPoint(event->position()));
    event->accept();
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!mouseDown_) return;
    window_->touches().move(kMouseTouchId, window_->windowPoint(event->position()));
    event->accept();
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDown_) return;
    mouseDown_ = false;
    window_->touches().end(kMouseTouchId, window_->windowPoint(event->position()));
    event->accept();
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void WindowWidget::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    window_->touches().wheel(window_->windowPoint(event->position()), steps,
                             event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    TextView* editing = TextView::firstResponder();
    if (!editing) return QGraphicsView::keyPressEvent(event);
    if (event->key() == Qt::Key_Backspace) {
        editing->deleteBackward();
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        editing->insertText(event->text());
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        editing->insertText(QStringLiteral("\n"));
    }
    event->accept();
}

bool WindowWidget::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return handleTouch(event);
        default:
            return QGraphicsView::viewportEvent(event);
    }
}

bool WindowWidget::handleTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    TouchDispatcher& touches = window_->touches();
    if (event->type() == QEvent::TouchCancel) {
        touches.cancelAll();
        event->accept();
        return true;
    }
    for (const QEventPoint& point : touch->points()) {
        // From the global position: it is set on every touch point, however it was made.
        const QPointF at = window_->windowPoint(viewport()->mapFromGlobal(point.globalPosition()));
        switch (point.state()) {
            case QEventPoint::Pressed: touches.begin(point.id(), at); break;
            case QEventPoint::Updated: touches.move(point.id(), at); break;
            case QEventPoint::Released: touches.end(point.id(), at); break;
            default: break;
        }
    }
    event->accept();
    return true;
}

}  // namespace platform
