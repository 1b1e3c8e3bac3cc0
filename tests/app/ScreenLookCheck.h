#pragma once

#include <QRectF>
#include <QString>
#include <vector>

namespace platform {
class View;
class Window;
}  // namespace platform

namespace testing_support {

// What a user would see wrong with one control of the screen shown now.
struct LookFault {
    QString control;  // class, outlet-free path of the control in the view tree
    QRectF frame;     // in window points
    QString what;
};

// Every button, switch and touchable image view that the user can reach on the window as it is
// drawn now (visible, inside the screen, not covered at its middle): it must put pixels of its
// own within its frame (the window drawn with and without it differs there), and no caption
// inside it may need more width than the caption and the control have.
std::vector<LookFault> lookFaults(platform::Window& window);

QString describe(const std::vector<LookFault>& faults);

}  // namespace testing_support
