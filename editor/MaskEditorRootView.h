#pragma once

#include <functional>

#include "platform/view/View.h"

// The mask editor's root view: tells the screen when a touch lands on it (outside the controls)
// so that the hint bubble can go away.
class MaskEditorRootView : public platform::View {
    Q_OBJECT

public:
    using View::View;

    void setTouchHandler(std::function<void()> handler) { touchHandler_ = std::move(handler); }
    void touchesBegan(const platform::Touches& touches) override;

private:
    std::function<void()> touchHandler_;
};
