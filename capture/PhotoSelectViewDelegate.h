#pragma once

#include <QStringList>

// What the shot picker tells the make-flow container.
class PhotoSelectViewDelegate {
public:
    virtual ~PhotoSelectViewDelegate() = default;
    // The picked shot ids in slot order, once they are aligned; cover is always null.
    virtual void onNextClicked_PhotoSelectView(const QStringList& /*shotIds*/, void* /*cover*/) {}
    // The retake pop-up was confirmed: always true (discard and go home).
    virtual void onPrevClicked_PhotoSelectView(bool /*goHome*/) {}
    // The plus cell: always false (back to the camera, shots kept).
    virtual void onBackToCamera_PhotoSelectView(bool /*goHome*/) {}
};
