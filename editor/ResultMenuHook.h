#pragma once

class ResultViewController;

// Where the result screen hands over to its menu and to the home screen. The default answers
// only trace: the menu panel and the home screen plug their own in.
class ResultMenuHook {
public:
    virtual ~ResultMenuHook() = default;
    // Pushes the menu from the right, a strip `offset` wide of the screen left visible.
    virtual void showMenu(ResultViewController* screen, double offset);
    virtual void popMenu(bool animated);
    // Tells the home screen that the make flow is over (true: back to home).
    virtual void childViewDismissed(bool toHome);
};
