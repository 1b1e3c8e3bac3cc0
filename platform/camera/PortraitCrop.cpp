/*
 * Computes the centred 3:4 crop in rectIn(), which both the cropping and the point mapping use, so
 * that they agree on the region.
 */
#include "platform/camera/PortraitCrop.h"

#include <algorithm>

namespace platform {

QRect PortraitCrop::rectIn(QSize frame) {
    if (frame.isEmpty()) return {};
    // Widest 3:4 rectangle that fits: width = min(w, h * 3 / 4).
    const int width = std::min(frame.width(), frame.height() * 3 / 4);
    // A 1920x1080 frame gives 810x1080 at x = 555.
    const int height = std::min(frame.height(), width * 4 / 3);
    return QRect((frame.width() - width) / 2, (frame.height() - height) / 2, width, height);
}

QImage PortraitCrop::apply(const QImage& frame) {
    const QRect crop = rectIn(frame.size());
    if (crop.isEmpty()) return {};
    return crop.size() == frame.size() ? frame : frame.copy(crop);
}

QPointF PortraitCrop::framePointForInterest(QPointF interest, QSize frame) {
    // Interest (0.2, 0.3) is (0.7, 0.2) in the view; in a 1920x1080 frame x becomes (555 + 567) /
    // 1920, about 0.58.
    const QPointF inView(1.0 - interest.y(), interest.x());
    const QRect crop = rectIn(frame);
    if (crop.isEmpty()) return inView;
    return QPointF((crop.x() + inView.x() * crop.width()) / frame.width(),
                   (crop.y() + inView.y() * crop.height()) / frame.height());
}

}  // namespace platform
