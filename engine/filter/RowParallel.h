#pragma once

#include <functional>

namespace engine {

// Splits rows 0 .. height-1 into bands and runs them on OpenCV's thread pool; small pictures
// run on the calling thread, where a pool hand-off would cost more than the work.
class RowParallel {
public:
    using Band = std::function<void(int firstRow, int endRow)>;
    static void forRows(int height, int width, const Band& band);
};

}  // namespace engine
