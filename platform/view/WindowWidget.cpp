/*
 * Feeds desktop input to a Window and covers what lies beyond its screen. Positions go through
 * Window::windowPoint(); mouse and wheel events then pass to the mouse helper and real touches
 * straight to the window's dispatcher, so the graphics view does not deliver them to scene items
 * itself. Typed keys go to the text view that is first responder.
 */
#include "platform/view/WindowWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QWheelEvent>

#include "platform/view/TextView.h"
#include "platform/view/Window.h"

namespace platform {

namespace {
// In widget pixels. It keeps the area that fitToWidget() divides up from shrinking to nothing.
constexpr int kSmallestSide = 120;
}

// The mouse helper is made from window->touches(), so the window must have its dispatcher before
// it creates this widget.
WindowWidget::WindowWidget(Window* window, QGraphicsScene* scene)
    : QGraphicsView(scene), window_(window), mouse_(window->touches()) {
    setFrameShape(QFrame::NoFrame);
    // A scroll bar would take room from the viewport, while fitToWidget() counts on the widget's
    // full size.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::black);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Set on the viewport because that is where viewportEvent() gets its touches from; Qt sends
    // touch events only to widgets that ask for them.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(false);
    setMinimumSize(kSmallestSide, kSmallestSide);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (mouse_.press(event->button(), window_->windowPoint(event->position()))) event->accept();
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (mouse_.move(window_->windowPoint(event->position()))) event->accept();
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (mouse_.release(event->button(), window_->windowPoint(event->position()))) event->accept();
}

// Qt sends this event in place of the second press of a quick pair; without forwarding it, the
// second tap would have no beginning.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void WindowWidget::wheelEvent(QWheelEvent* event) {
    if (mouse_.wheel(window_->windowPoint(event->position()), event->angleDelta(), event->modifiers())) event->accept();
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // Fitting changes the transform and the scene rectangle but not the widget's size, so it does
    // not bring on another resize.
    window_->fitToWidget();
}

// The scene goes on beyond the screen (a centre slid aside): only the screen shows.
void WindowWidget::drawForeground(QPainter* painter, const QRectF& rect) {
    // Both rectangles are in scene points. If the exposed part is 400 x 480 from (-40, 0) and the
    // screen 320 x 480 from (0, 0), a black strip 40 points wide remains on either side.
    QPainterPath outside;
    outside.addRect(rect);
    QPainterPath screen;
    screen.addRect(window_->bounds());
    painter->fillPath(outside.subtracted(screen), Qt::black);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // Tested before the text view gets its turn, so the shortcut also works while text is being
    // edited.
    if (event->key() == Qt::Key_Q && event->modifiers().testFlag(Qt::ControlModifier)) {
        close();
        event->accept();
        return;
    }
    TextView* editing = TextView::firstResponder();
    if (!editing) return QGraphicsView::keyPressEvent(event);
    // Backspace and Return carry control characters as their text, which isPrint() refuses.
    // Backspace therefore has its own branch, and Return falls through to the last one, where it
    // becomes a newline. Other keys without printable text change nothing but are still accepted
    // while a text view is editing.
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
    // Touches are taken out before the base class can offer them to the scene. Mouse and the other
    // events go on to the base, which calls the handlers above.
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
    // A cancel ends the whole touch sequence, so the single points are not looked at.
    if (event->type() == QEvent::TouchCancel) {
        touches.cancelAll();
        event->accept();
        return true;
    }
    // Points are grouped by state, so fingers that change together reach the dispatcher in one
    // call. Stationary points fall to the default case and are left out, and an empty group makes
    // no call.
    std::vector<TouchDispatcher::Point> pressed, updated, released;
    for (const QEventPoint& point : touch->points()) {
        // From the global position: it is set on every touch point, however it was made.
        const QPointF at = window_->windowPoint(viewport()->mapFromGlobal(point.globalPosition()));
        switch (point.state()) {
            case QEventPoint::Pressed: pressed.push_back({point.id(), at}); break;
            case QEventPoint::Updated: updated.push_back({point.id(), at}); break;
            case QEventPoint::Released: released.push_back({point.id(), at}); break;
            default: break;
        }
    }
    if (!pressed.empty()) touches.begin(pressed);
    if (!updated.empty()) touches.move(updated);
    if (!released.empty()) touches.end(released);
    event->accept();
    return true;
}

}  // namespace platform
