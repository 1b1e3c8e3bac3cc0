#include "editor/QSMaskMerge.h"

#include <opencv2/imgproc.hpp>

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

void QSMaskMerge::fillClosedLoop(uint8_t* buffer, int width, int height) {
    cv::Mat mask(height, width, CV_8UC1, buffer, static_cast<size_t>(width));
    // Everything below full paint steps aside, so that only loops of fully painted pixels close.
    cv::Mat side(height, width, CV_8UC1);
    const size_t count = static_cast<size_t>(width) * height;
    uint8_t* sideBytes = side.data;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t v = buffer[i];
        const bool full = v >= kFullyPainted;
        sideBytes[i] = full ? 0 : v;
        buffer[i] = full ? v : 0;
    }
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        cv::drawContours(mask, contours, i, cv::Scalar(kFullyPainted), cv::FILLED, cv::LINE_8, cv::noArray(), 0);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t s = sideBytes[i];
        if (!s) continue;
        if (buffer[i] == 0)
            buffer[i] = s & 0xFE;
        else if (s & 1)
            buffer[i] = s;
    }
}
