#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "app/QSNotiAlertView.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/Window.h"
#include "tests/support/MainQueuePump.h"

namespace {

template <typename T>
std::vector<T*> descendants(platform::View* view) {
    std::vector<T*> found;
    for (platform::View* child : view->subviews()) {
        if (auto* typed = qobject_cast<T*>(child)) found.push_back(typed);
        for (T* deeper : descendants<T>(child)) found.push_back(deeper);
    }
    return found;
}

TEST(QSNotiAlertView, ShowsTitleMessageAndButtonsAndReportsThePress) {
    platform::Window window(*platform::DeviceProfile::named("phone5"));
    window.makeKey();
    QSNotiAlertView alerts;
    std::vector<int> pressed;
    alerts.showAlert("Hello", "New filters are here", "No,Thanks", {"Go"}, [&](int index) { pressed.push_back(index); });
    QPointer<platform::View> alert = alerts.currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->superview(), window.view());
    const auto labels = descendants<platform::Label>(alert);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text(), "Hello");
    EXPECT_EQ(labels[1]->text(), "New filters are here");
    std::vector<platform::Button*> buttons = descendants<platform::Button>(alert);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->currentTitle(), "No,Thanks");
    EXPECT_EQ(buttons[1]->currentTitle(), "Go");
    const QPointF go = buttons[1]->convertPointTo(buttons[1]->bounds().center(), window.view());
    window.touches().begin(1, go);
    window.touches().end(1, go);
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(alerts.currentAlert(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alert);
}

TEST(QSNotiAlertView, WithoutAWindowNothingIsShown) {
    QSNotiAlertView alerts;
    ASSERT_EQ(platform::Window::keyWindow(), nullptr);
    alerts.showAlert("t", "m", "OK", {}, {});
    EXPECT_EQ(alerts.currentAlert(), nullptr);
}

}  // namespace
