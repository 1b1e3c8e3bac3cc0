#include "editor/QSMaskMerge.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kFullyPainted = 254;
constexpr uint8_t kLoop = 255;
constexpr uint8_t kOutside = 128;

// The two halves of filledValue, inline so that a row's fill compiles to vector code.
inline uint8_t filledOutside(uint8_t value) {
    return value >= kFullyPainted ? value : static_cast<uint8_t>(value & 0xFE);
}
inline uint8_t filledEnclosed(uint8_t value) {
    // An erased pixel keeps its value and stays a hole; the rest is fully painted.
    return (value & 1) && value < kFullyPainted ? value : kFullyPainted;
}

// Turns one row of flood marks into the row's filled values.
void fillRow(const uint8_t* values, uint8_t* marks, int count) {
    for (int x = 0; x < count; ++x) {
        const uint8_t value = values[x];
        marks[x] = marks[x] == kOutside ? filledOutside(value) : filledEnclosed(value);
    }
}

// Index of the first non-zero byte of the row, or `width` when there is none.
int firstUsed(const uint8_t* row, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (word) break;
    }
    while (x < width && !row[x]) ++x;
    return x;
}

// Grows `box` to hold `part`.
void include(QRect& box, const QRect& part) { box = box.isNull() ? part : box.united(part); }

}  // namespace

// Written without a branch on the coverage, so that the compiler turns the rows into vector code:
// painting with no coverage leaves a value as it is, erasing is selected away.
void QSMaskMerge::mergeCanvas(uint8_t* canvas, uint8_t* buffer, int width, const QRect& area, bool painting) {
    const int count = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const size_t rowStart = static_cast<size_t>(y) * width + area.left();
        uint8_t* coverage = canvas + rowStart;
        uint8_t* values = buffer + rowStart;
        if (painting) {
            for (int x = 0; x < count; ++x) values[x] = paintedValue(values[x], coverage[x]);
        } else {
            for (int x = 0; x < count; ++x)
                values[x] = coverage[x] ? erasedValue(values[x], coverage[x]) : values[x];
        }
        std::memset(coverage, 0, static_cast<size_t>(count));
    }
}

std::optional<QRect> QSMaskMerge::usedArea(const uint8_t* buffer, int width, int height) {
    QRect used;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = buffer + static_cast<size_t>(y) * width;
        const int first = firstUsed(row, width);
        if (first == width) continue;
        int last = width - 1;
        while (!row[last]) --last;
        include(used, QRect(QPoint(first, y), QPoint(last, y)));
    }
    if (used.isNull()) return std::nullopt;
    return used;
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
    // Most strokes close no loop: reporting only what changed spares the caller a full redraw.
    QRect changed;
    for (int y = 0; y < area.height(); ++y) {
        uint8_t* values = buffer + static_cast<size_t>(area.y() + y) * width + area.x();
        uint8_t* filled = regions.ptr(y + 1) + 1;  // the row's marks become its filled values
        fillRow(values, filled, area.width());
        if (std::memcmp(values, filled, area.width()) == 0) continue;
        int first = 0, last = area.width() - 1;
        while (values[first] == filled[first]) ++first;
        while (values[last] == filled[last]) --last;
        std::memcpy(values + first, filled + first, last - first + 1);
        include(changed, QRect(QPoint(area.x() + first, area.y() + y), QPoint(area.x() + last, area.y() + y)));
    }
    if (changed.isNull()) return std::nullopt;
    return changed;
}

uint8_t QSMaskMerge::filledValue(uint8_t value, bool enclosed) {
    return enclosed ? filledEnclosed(value) : filledOutside(value);
}
