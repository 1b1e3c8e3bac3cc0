#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/controller/ViewController.h"

namespace platform {

class Button;
class Label;

// A message box over the whole key window: title, message and one button per action. A button
// closes the alert, then runs its handler.
//
//   auto* alert = new AlertController("Uh oh!", "There was a problem displaying the app");
//   alert->addAction("Ok", AlertController::ActionStyle::Cancel, {});
//   alert->show();
//   // tests: AlertController::visibleAlert()->buttons()[0] and a tap there
class AlertController : public ViewController {
    Q_OBJECT

public:
    enum class ActionStyle { Default, Cancel, Destructive };
    struct Action {
        QString title;
        ActionStyle style;
        std::function<void()> handler;
    };

    AlertController(const QString& title, const QString& message);
    ~AlertController() override;

    QString alertTitle() const { return title_; }
    QString message() const { return message_; }
    void addAction(const QString& title, ActionStyle style, std::function<void()> handler);
    const std::vector<Action>& actions() const { return actions_; }

    // Shows the alert on the key window, which then owns it until a button is pressed.
    void show();
    bool isVisible() const;
    void pressButton(int index);
    std::vector<Button*> buttons() const { return buttons_; }
    static AlertController* visibleAlert();

    void loadView() override;

private:
    QString title_;
    QString message_;
    std::vector<Action> actions_;
    std::vector<Button*> buttons_;
};

}  // namespace platform
