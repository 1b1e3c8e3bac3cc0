/*
 * Draws an RGB picture scaled into a rectangle of a packed three-byte target. Weights are worked
 * out once per axis, by area when shrinking and bilinearly otherwise. Bands of target rows then
 * run in parallel, each row first mixed from source rows and then reduced along its columns.
 * Target pixels outside the rectangle are written too and repeat the nearest source edge.
 */
#include "engine/MXAreaResampler.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels that make up each target pixel along one axis, with their weights.
struct AxisTaps {
    // An interval of length k can touch ceil(k) + 1 pixels: for k = 2.5, the interval from 0.9 to
    // 3.4 touches four. The stride leaves one more slot, and is at least 3, so the bilinear branch
    // can always write two weights.
    int stride = 0;            // weights kept per target pixel
    std::vector<int> first;    // first source pixel
    std::vector<int> count;    // source pixels used
    std::vector<float> weights;

    // Target pixels 0 .. length-1; the source's `sourceLength` pixels drawn over [position,
    // position + drawnLength) of the target.
    AxisTaps(int length, int position, int drawnLength, int sourceLength) {
        const double k = double(sourceLength) / double(drawnLength);
        stride = static_cast<int>(std::ceil(k)) + 2;
        first.resize(length);
        count.resize(length);
        weights.assign(size_t(length) * stride, 0.f);
        for (int u = 0; u < length; ++u) {
            float* w = weights.data() + size_t(u) * stride;
            // Five source pixels drawn over two give k = 2.5. Target pixel 0 covers 0 to 2.5 and
            // gets the weights 0.4, 0.4 and 0.2. A k of exactly 1 takes the other branch, where
            // the fraction is 0 and pixels are copied.
            if (k > 1.0) {
                // The source interval under target pixel u, in pixel edges.
                const double a = std::clamp((u - position) * k, 0.0, double(sourceLength));
                const double b = std::clamp((u + 1 - position) * k, 0.0, double(sourceLength));
                // Past the far end a equals sourceLength, which is no valid index, so it is pulled
                // back to the last pixel.
                int i0 = std::min(static_cast<int>(std::floor(a)), sourceLength - 1);
                const int i1 = std::max(i0 + 1, std::min(static_cast<int>(std::ceil(b)), sourceLength));
                const double span = b - a;
                first[u] = i0;
                count[u] = std::min(i1 - i0, stride);
                for (int i = 0; i < count[u]; ++i) {
                    const double overlap = std::min(b, double(i0 + i + 1)) - std::max(a, double(i0 + i));
                    // The span is 0 for a target pixel outside the drawn range. The single edge
                    // pixel then gets the full weight, which also avoids dividing by zero.
                    w[i] = span > 0 ? static_cast<float>(std::max(0.0, overlap) / span) : (i == 0 ? 1.f : 0.f);
                }
            } else {
                // Growing: bilinear between the pixel centres around the target's centre.
                const double c = std::clamp((u + 0.5 - position) * k - 0.5, 0.0, double(sourceLength - 1));
                // Stops one pixel early so that i0 + 1 stays in range. With two pixels drawn over
                // four, u = 1 gives c = 0.25 and weights 0.75 and 0.25, and u = 3 gives c = 1, so
                // i0 = 0 and weights 0 and 1.
                const int i0 = std::min(static_cast<int>(c), std::max(0, sourceLength - 2));
                const float f = static_cast<float>(c - i0);
                first[u] = i0;
                count[u] = sourceLength > 1 ? 2 : 1;
                w[0] = 1.f - f;
                w[1] = f;
            }
        }
    }
};

}  // namespace

// The target must hold width x height x 3 bytes with no padding between rows. On false nothing has
// been written.
bool MXAreaResampler::draw(const Source& source, QRect rect, uint8_t* target, QSize size) {
    if (!source.origin || source.size.isEmpty() || rect.isEmpty() || !target || size.isEmpty()) return false;
    const AxisTaps columns(size.width(), rect.x(), rect.width(), source.size.width());
    const AxisTaps rows(size.height(), rect.y(), rect.height(), source.size.height());
    // First pixels never decrease along the axis, so the first and last entries bound every source
    // column needed, and columns outside them are not mixed.
    const int firstColumn = columns.first.front();
    const int lastColumn = columns.first.back() + columns.count.back();
    const int span = lastColumn - firstColumn;
    // 480 rows make 30 bands, fewer than 32 rows make one, and from 1024 rows on the count stays
    // at 64.
    const int bands = std::max(1, std::min(size.height() / 16, 64));
    // Each task has its own row buffer and each band its own target rows, so no locking is needed.
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        // One source row mixed down from the rows under a target row, then shrunk along it.
        std::vector<float> mixed(size_t(span) * 3);
        for (int band = range.start; band < range.end; ++band) {
            // Neighbouring bands share the same formula for their border, so no row is missed or
            // done twice: 100 rows in 6 bands split at 16, 33, 50, 66 and 83.
            const int top = int(long(band) * size.height() / bands), bottom = int(long(band + 1) * size.height() / bands);
            for (int v = top; v < bottom; ++v) {
                std::fill(mixed.begin(), mixed.end(), 0.f);
                const float* rowWeights = rows.weights.data() + size_t(v) * rows.stride;
                for (int j = 0; j < rows.count[v]; ++j) {
                    const float w = rowWeights[j];
                    // Rows without weight are common when the size is unchanged, and skipping them
                    // saves a whole pass.
                    if (w == 0.f) continue;
                    const uint8_t* in = source.origin + long(rows.first[v] + j) * source.stepY + long(firstColumn) * source.stepX;
                    float* acc = mixed.data();
                    // Tightly packed pixels can be summed as one flat run of bytes. With other
                    // steps, only the first three bytes of each pixel are read.
                    if (source.stepX == 3) {
                        for (int i = 0; i < span * 3; ++i) acc[i] += w * in[i];
                    } else {
                        for (int x = 0; x < span; ++x, in += source.stepX, acc += 3) {
                            acc[0] += w * in[0];
                            acc[1] += w * in[1];
                            acc[2] += w * in[2];
                        }
                    }
                }
                uint8_t* out = target + size_t(v) * size.width() * 3;
                for (int u = 0; u < size.width(); ++u) {
                    const float* columnWeights = columns.weights.data() + size_t(u) * columns.stride;
                    // The buffer starts at firstColumn, not at source column 0, so the index is
                    // shifted by it.
                    const float* at = mixed.data() + size_t(columns.first[u] - firstColumn) * 3;
                    float r = 0.f, g = 0.f, b = 0.f;
                    for (int i = 0; i < columns.count[u]; ++i) {
                        r += columnWeights[i] * at[3 * i];
                        g += columnWeights[i] * at[3 * i + 1];
                        b += columnWeights[i] * at[3 * i + 2];
                    }
                    // Adding 0.5 turns the truncating cast into rounding, so 127.4 gives 127 and
                    // 127.6 gives 128. Clamping comes before the cast because a float outside the
                    // byte range has no defined conversion.
                    out[3 * u] = static_cast<uint8_t>(std::clamp(r + 0.5f, 0.f, 255.f));
                    out[3 * u + 1] = static_cast<uint8_t>(std::clamp(g + 0.5f, 0.f, 255.f));
                    out[3 * u + 2] = static_cast<uint8_t>(std::clamp(b + 0.5f, 0.f, 255.f));
                }
            }
        }
    });
    return true;
}
