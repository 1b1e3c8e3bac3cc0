#pragma once

class ResultViewController;

// Where the result screen hands over to its menu panel. The default answers only trace: the
// side-panel container with the menu plugs its own in.
class ResultMenuHook {
public:
    virtual ~ResultMenuHook() = default;
    // Pushes the menu from the right, a strip `offset` wide of the screen left visible.
    virtual void showMenu(ResultViewController* screen, double offset);
    virtual void popMenu(bool animated);
};
