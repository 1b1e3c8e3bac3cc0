#include "editor/QSMaskMerge.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t kFullyPainted = 254;

}  // namespace

uint8_t QSMaskMerge::paintedValue(uint8_t buffer, uint8_t coverage) {
    const uint8_t value = (buffer & 1) ? (coverage | 1) : (coverage & 0xFE);
    return buffer < value ? value : buffer;
}

uint8_t QSMaskMerge::erasedValue(uint8_t buffer, uint8_t coverage) {
    if (buffer == 0) return 0;
    return static_cast<uint8_t>(((buffer * (255 - coverage)) >> 8) | 1);
}

void QSMaskMerge::mergeCanvas(uint8_t* canvas, uint8_t* buffer, int width, const QRect& area, bool painting) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const size_t rowStart = static_cast<size_t>(y) * width;
        uint8_t* coverage = canvas + rowStart;
        uint8_t* values = buffer + rowStart;
        for (int x = area.left(); x <= area.right(); ++x) {
            const uint8_t c = coverage[x];
            if (!c) continue;
            values[x] = painting ? paintedValue(values[x], c) : erasedValue(values[x], c);
            coverage[x] = 0;
        }
    }
}

std::optional<QRect> QSMaskMerge::usedArea(const uint8_t* buffer, int width, int height) {
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = buffer + static_cast<size_t>(y) * width;
        int first = 0;
        while (first < width && !row[first]) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (!row[last]) --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) return std::nullopt;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void QSMaskMerge::fillClosedLoop(uint8_t* buffer, int width, int height) {
    // Only the rows and columns in use (and a ring of zeros round them) can change.
    const std::optional<QRect> used = usedArea(buffer, width, height);
    if (!used) return;
    const QRect area = used->adjusted(-1, -1, 1, 1) & QRect(0, 0, width, height);
    cv::Mat whole(height, width, CV_8UC1, buffer, static_cast<size_t>(width));
    cv::Mat mask = whole(cv::Rect(area.x(), area.y(), area.width(), area.height()));
    // Everything below full paint steps aside, so that only loops of fully painted pixels close.
    cv::Mat side(mask.size(), CV_8UC1);
    for (int y = 0; y < mask.rows; ++y) {
        uint8_t* values = mask.ptr(y);
        uint8_t* sideValues = side.ptr(y);
        for (int x = 0; x < mask.cols; ++x) {
            const uint8_t v = values[x];
            const bool full = v >= kFullyPainted;
            sideValues[x] = full ? 0 : v;
            values[x] = full ? v : 0;
        }
    }
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        cv::drawContours(mask, contours, i, cv::Scalar(kFullyPainted), cv::FILLED, cv::LINE_8, cv::noArray(), 0);
    for (int y = 0; y < mask.rows; ++y) {
        uint8_t* values = mask.ptr(y);
        const uint8_t* sideValues = side.ptr(y);
        for (int x = 0; x < mask.cols; ++x) {
            const uint8_t s = sideValues[x];
            if (!s) continue;
            if (values[x] == 0)
                values[x] = s & 0xFE;
            else if (s & 1)
                values[x] = s;
        }
    }
}
