#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace platform {
class ImageView;
class View;
}  // namespace platform

// The square that marks where the camera focuses: it grows in over the preview, shrinks to
// its resting size, waits, fades and goes. The camera's centre point gets the big square
// (a camera start or switch), any other point the small one at that place.
class CameraFocusSquare {
public:
    struct Look {
        QString imageName;
        double startSide;
        double endSide;
        QPointF center;
    };
    static constexpr double kStartAlpha = 0.3;
    static constexpr double kGrowSeconds = 0.2;
    static constexpr double kWaitSeconds = 0.6;

    // The look for a point of interest in camera coordinates over a preview of that size.
    static Look lookFor(QPointF pointOfInterest, const QSizeF& preview);
    // Adds the square to the preview and runs it; the preview owns it until it removes itself.
    static platform::ImageView* show(platform::View* preview, QPointF pointOfInterest);
};
