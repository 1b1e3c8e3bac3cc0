/*
 * Shows an alert in a real window, presses a button by a simulated touch, and checks that the
 * press is reported and the alert goes away. It also covers the case in which no key window exists
 * to show an alert in.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "app/QSNotiAlertView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/DeviceProfile.h"
#include "platform/controller/AlertController.h"
#include "platform/view/Button.h"
#include "platform/view/Window.h"

namespace {

TEST(QSNotiAlertView, ShowsTitleMessageAndButtonsAndReportsThePress) {
    platform::Window window(*platform::DeviceProfile::named("phone5"));
    window.makeKey();
    QSNotiAlertView alerts;
    std::vector<int> pressed;
    alerts.showAlert("Hello", "New filters are here", "No,Thanks", {"Go"}, [&](int index) { pressed.push_back(index); });
    // A guarded pointer turns null when the object is deleted, which the last check of this test
    // relies on.
    QPointer<platform::AlertController> alert = platform::AlertController::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->alertTitle(), "Hello");
    EXPECT_EQ(alert->message(), "New filters are here");
    const std::vector<platform::Button*> buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->currentTitle(), "No,Thanks");
    EXPECT_EQ(buttons[1]->currentTitle(), "Go");
    const QPointF go = buttons[1]->convertPointTo(buttons[1]->bounds().center(), window.view());
    platform::TouchSimulator(window).tap(go);
    // Buttons are numbered with the cancel button as 0, so Go, the first of the others, reports 1.
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(platform::AlertController::visibleAlert(), nullptr);
    // Qt runs a deferred delete from the event queue; no event loop is running here, so the
    // pending deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alert);
}

TEST(QSNotiAlertView, WithoutAWindowNothingIsShown) {
    QSNotiAlertView alerts;
    // This is a precondition: a key window left by another test would make the check below
    // meaningless.
    ASSERT_EQ(platform::Window::keyWindow(), nullptr);
    alerts.showAlert("t", "m", "OK", {}, {});
    EXPECT_EQ(platform::AlertController::visibleAlert(), nullptr);
}

}  // namespace
