#pragma once

// What a tutorial page's arrows ask of the guide.
class Tutorial_Page_delegate {
public:
    virtual ~Tutorial_Page_delegate() = default;
    virtual void onLeftButtonClicked() = 0;
    virtual void onRightButtonClicked() = 0;
};
