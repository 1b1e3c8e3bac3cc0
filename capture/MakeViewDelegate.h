#pragma once

// What the make flow tells the home screen when it ends: true = abandoned, go home and reset
// the camera; false = back to the camera with the shots kept.
class MakeViewDelegate {
public:
    virtual ~MakeViewDelegate() = default;
    virtual void childViewDismissed(bool goHome) = 0;
};
