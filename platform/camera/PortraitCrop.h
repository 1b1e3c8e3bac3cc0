#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace platform {

// The pictures of the application are portrait, 3 wide by 4 tall; a camera frame of another
// shape gives its largest centred 3:4 part, as the preview shows it (aspect fill).
class PortraitCrop {
public:
    static QRect rectIn(QSize frame);
    static QImage apply(const QImage& frame);
    // A point of interest in the capture framework's sensor coordinates (the portrait view
    // turned: x runs down the view, y from right to left) as a point of the whole frame,
    // both normalised to 0..1.
    static QPointF framePointForInterest(QPointF interest, QSize frame);
};

}  // namespace platform
