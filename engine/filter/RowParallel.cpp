/*
 * Hands contiguous row bands to a callback that may be run by several threads at once.
 */
#include "engine/filter/RowParallel.h"

#include <opencv2/core.hpp>

namespace engine {

void RowParallel::forRows(int height, int width, const Band& band) {
    if (height <= 0) return;
    constexpr long kSerialPixels = 256 * 256;
    if (static_cast<long>(height) * width <= kSerialPixels) {
        band(0, height);
        return;
    }
    const int bands = std::min(height, 64);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        // Both ends use one formula, so bands meet without gaps: of 1000 rows, band 0 ends at row
        // 15, where band 1 starts.
        const int first = static_cast<int>(static_cast<long>(range.start) * height / bands);
        const int end = static_cast<int>(static_cast<long>(range.end) * height / bands);
        band(first, end);
    });
}

}  // namespace engine
