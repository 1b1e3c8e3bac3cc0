#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>

#include "platform/view/Button.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/WindowWidget.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

// A shown window with four coloured buttons on the screen's corners and one in its middle.
class WindowFit : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        quitsOnClose_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
        const QRectF frames[] = {{0, 0, 60, 60}, {260, 0, 60, 60}, {0, 508, 60, 60}, {260, 508, 60, 60}, {130, 254, 60, 60}};
        for (int i = 0; i < 5; ++i) {
            auto* button = new Button(frames[i]);
            button->setBackgroundColor(colours[i]);
            button->addAction(TouchUpInside, [this, i](Control*) { tapped.push_back(i); });
            window->view()->addSubview(button);
            buttons.push_back({button, colours[i]});
        }
        window->view()->setBackgroundColor(Qt::white);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        QGuiApplication::setQuitOnLastWindowClosed(quitsOnClose_);
    }
    void resizeTo(const QSize& size) {
        window->widget()->resize(size);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // The middle of the pixels drawn in the colour, found on the widget as it shows.
    static QPoint drawnCentre(const QImage& shown, const QColor& colour) {
        QPoint sum;
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) == colour) sum += QPoint(x, y), ++count;
        return count ? sum / count : QPoint(-1, -1);
    }

    struct Shown {
        Button* button;
        QColor colour;
    };
    std::vector<Shown> buttons;
    std::vector<int> tapped;
    bool quitsOnClose_ = true;
};

// Smaller, larger and of another shape than the screen: the screen is scaled to fit with its
// aspect kept and centred, and a tap where a button is drawn reaches that button.
TEST_F(WindowFit, ATapLandsOnTheControlDrawnUnderThePointerAtAnySize) {
    for (const QSize size : {QSize(160, 284), QSize(640, 1136), QSize(900, 500), QSize(300, 900)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        resizeTo(size);
        ASSERT_EQ(window->widget()->size(), size);
        const double fit = std::min(size.width() / 320.0, size.height() / 568.0);
        EXPECT_DOUBLE_EQ(window->zoom(), fit);
        const QImage shown = window->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Black around the screen, where the window is wider or taller than it.
        EXPECT_EQ(shown.pixelColor(1, size.height() / 2) == QColor(Qt::black), size.width() - 320 * fit > 4);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const QPoint at = drawnCentre(shown, buttons[i].colour);
            ASSERT_GE(at.x(), 0) << i;
            const QPoint expected = ((QPointF(size.width() - 320 * fit, size.height() - 568 * fit) / 2 +
                                      buttons[i].button->frame().center() * fit))
                                        .toPoint();
            EXPECT_LE((at - expected).manhattanLength(), 2) << i;
            tapped.clear();
            TouchSimulator(*window).tapAtWidget(at);
            EXPECT_EQ(tapped, std::vector<int>{int(i)});
        }
    }
}

// Ctrl+Q closes the window, as the window manager's close does (and so quits the application).
TEST_F(WindowFit, CtrlQClosesTheWindow) {
    ASSERT_TRUE(window->widget()->isVisible());
    QKeyEvent plainQ(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(window->widget(), &plainQ);
    EXPECT_TRUE(window->widget()->isVisible());
    QKeyEvent quit(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(window->widget(), &quit);
    EXPECT_FALSE(window->widget()->isVisible());
}

}  // namespace
