#include "editor/QSMaskMerge.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t kFullyPainted = 254;
constexpr uint8_t kLoop = 255;
constexpr uint8_t kOutside = 128;

// filledValue for every byte, outside and inside the loops.
struct FillTables {
    uint8_t outside[256];
    uint8_t enclosed[256];
    FillTables() {
        for (int v = 0; v < 256; ++v) {
            outside[v] = QSMaskMerge::filledValue(static_cast<uint8_t>(v), false);
            enclosed[v] = QSMaskMerge::filledValue(static_cast<uint8_t>(v), true);
        }
    }
};

}  // namespace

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

// Loops close through fully painted pixels joined side by side or corner to corner, so the
// outside is what a 4-connected flood from beyond the border reaches through the other pixels;
// the loops and everything the flood cannot reach become 254.
std::optional<QRect> QSMaskMerge::fillClosedLoop(uint8_t* buffer, int width, int height) {
    const std::optional<QRect> used = usedArea(buffer, width, height);
    if (!used) return std::nullopt;
    const QRect area = *used;
    // One ring of outside round the used area, where the flood starts.
    cv::Mat regions(area.height() + 2, area.width() + 2, CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < area.height(); ++y) {
        const uint8_t* values = buffer + static_cast<size_t>(area.y() + y) * width + area.x();
        uint8_t* marks = regions.ptr(y + 1) + 1;
        for (int x = 0; x < area.width(); ++x) marks[x] = values[x] >= kFullyPainted ? kLoop : 0;
    }
    cv::floodFill(regions, cv::Point(0, 0), cv::Scalar(kOutside), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
    static const FillTables tables;
    for (int y = 0; y < area.height(); ++y) {
        uint8_t* values = buffer + static_cast<size_t>(area.y() + y) * width + area.x();
        const uint8_t* marks = regions.ptr(y + 1) + 1;
        for (int x = 0; x < area.width(); ++x)
            values[x] = marks[x] == kOutside ? tables.outside[values[x]] : tables.enclosed[values[x]];
    }
    return used;
}

uint8_t QSMaskMerge::filledValue(uint8_t value, bool enclosed) {
    if (!enclosed) return value >= kFullyPainted ? value : static_cast<uint8_t>(value & 0xFE);
    // Inside a loop: an erased pixel keeps its value and stays a hole; the rest is fully painted.
    return (value & 1) && value < kFullyPainted ? value : kFullyPainted;
}
