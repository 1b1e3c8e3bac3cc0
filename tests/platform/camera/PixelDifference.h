#pragma once

#include <QImage>
#include <cmath>
#include <limits>

namespace testing_support {

// Mean absolute difference per colour channel between two pictures of one size (0 for equal
// pictures, 255 for opposite ones); infinity when the sizes differ or a picture is missing.
inline double meanChannelDifference(const QImage& first, const QImage& second) {
    if (first.isNull() || second.isNull() || first.size() != second.size()) {
        return std::numeric_limits<double>::infinity();
    }
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            total += std::abs(qRed(rowA[x]) - qRed(rowB[x])) + std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) +
                     std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

}  // namespace testing_support
