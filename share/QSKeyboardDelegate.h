#pragma once

// Told when the Done item of the keyboard bar is pressed.
class QSKeyboardDelegate {
public:
    virtual ~QSKeyboardDelegate() = default;
    virtual void itemDoneClicked() = 0;
};
