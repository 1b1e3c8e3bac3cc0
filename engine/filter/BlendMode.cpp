/*
 * Blends a texture over a canvas in place, stretching the texture to the canvas size on the way.
 * TextureBlender::blend defines each mode for one channel in 0..1; overlay samples it into two
 * byte tables, so the pixel loop needs only lookups and integer mixing. StretchedRows delivers the
 * texture one row at a time. Bands of rows run through RowParallel, sharing the tables and the
 * source read-only while each band has its own scratch row.
 */
#include "engine/filter/BlendMode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/filter/RowParallel.h"

namespace engine {
namespace {

// The two branches meet at 0.25, where both give 0.5, so the curve has no jump.
float softLightLift(float backdrop) {
    if (backdrop <= 0.25f) return ((16.0f * backdrop - 12.0f) * backdrop + 4.0f) * backdrop;
    return std::sqrt(backdrop);
}

float multiply(float b, float s) { return b * s; }
float screen(float b, float s) { return b + s - b * s; }
// At s = 0.5 both branches return b, so a mid-grey source changes nothing.
float hardLight(float b, float s) { return s <= 0.5f ? multiply(b, 2.0f * s) : screen(b, 2.0f * s - 1.0f); }

// result[backdrop * 256 + source] for an opaque source at the given opacity.
std::vector<uint8_t> mixTable(BlendMode mode, float opacity) {
    std::vector<uint8_t> table(256 * 256);
    for (int b = 0; b < 256; ++b) {
        const float backdrop = b / 255.0f;
        for (int s = 0; s < 256; ++s) {
            const float blended = TextureBlender::blend(mode, backdrop, s / 255.0f);
            const float mixed = (1.0f - opacity) * backdrop + opacity * blended;
            // Multiply at opacity 0.5 with b = 200 and s = 100 gives 100 + 39.2, stored as 139.
            table[b * 256 + s] = static_cast<uint8_t>(std::clamp(std::lround(mixed * 255.0f), 0L, 255L));
        }
    }
    return table;
}

// Two neighbouring source positions for one target position; `first` gets the remaining 256 -
// weight.
struct Tap {
    int first;
    int second;
    int weight;  // of second, 0..256
};

std::vector<Tap> taps(int sourceLength, int targetLength) {
    std::vector<Tap> result(targetLength);
    const double step = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        // Stretching 2 texels to 4 gives positions 0, 0.25, 0.75 and 1 after clamping, so the
        // weights of the second texel are 0, 64, 192 and 0. Clamping keeps the edges from reading
        // outside the source.
        const double position = std::clamp((i + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(position);
        result[i] = {first, std::min(first + 1, sourceLength - 1),
                     static_cast<int>(std::lround((position - first) * 256))};
    }
    return result;
}

// A picture resampled (bilinear, texel centres) to another size, one row at a time.
class StretchedRows {
public:
    StretchedRows(const QImage& texture, QSize size)
        : source_(texture.convertToFormat(QImage::Format_ARGB32)), size_(size) {
        if (!isValid() || source_.size() == size_) return;
        columns_ = taps(source_.width(), size_.width());
        rows_ = taps(source_.height(), size_.height());
    }

    bool isValid() const { return !source_.isNull() && !size_.isEmpty(); }

    // Row y of the resampled picture (ARGB32); scratch holds it when it had to be made.
    const uint8_t* row(int y, std::vector<uint8_t>& scratch) const {
        // Empty taps mean the sizes already match, so the source row is returned without a copy.
        // Call this only when isValid() holds.
        if (rows_.empty()) return source_.constScanLine(y);
        scratch.resize(static_cast<size_t>(size_.width()) * 4);
        const Tap& row = rows_[y];
        const uint8_t* top = source_.constScanLine(row.first);
        const uint8_t* bottom = source_.constScanLine(row.second);
        uint8_t* out = scratch.data();
        for (int x = 0; x < size_.width(); ++x) {
            const Tap& column = columns_[x];
            const uint8_t* a = top + column.first * 4;
            const uint8_t* b = top + column.second * 4;
            const uint8_t* c = bottom + column.first * 4;
            const uint8_t* d = bottom + column.second * 4;
            for (int channel = 0; channel < 4; ++channel) {
                const int upper = a[channel] * (256 - column.weight) + b[channel] * column.weight;
                const int lower = c[channel] * (256 - column.weight) + d[channel] * column.weight;
                // The weights of both directions multiply to 65536, hence the shift by 16 with
                // half added for rounding. The largest sum, 255 x 65536 + 32768, fits an int.
                out[x * 4 + channel] = static_cast<uint8_t>((upper * (256 - row.weight) + lower * row.weight + (1 << 15)) >> 16);
            }
        }
        return out;
    }

private:
    QImage source_;
    QSize size_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

}  // namespace

float TextureBlender::blend(BlendMode mode, float b, float s) {
    switch (mode) {
        case BlendMode::Normal: return s;
        case BlendMode::Multiply: return multiply(b, s);
        case BlendMode::Screen: return screen(b, s);
        // Overlay is hard light with the roles swapped, so the backdrop picks the branch: b = 0.25
        // and s = 0.8 give 0.8 x 0.5 = 0.4.
        case BlendMode::Overlay: return hardLight(s, b);
        case BlendMode::Darken: return std::min(b, s);
        case BlendMode::ColorBurn:
            // The order decides the corner case: a white backdrop stays white even under a black
            // source. The next test keeps the division from a zero s.
            if (b >= 1.0f) return 1.0f;
            if (s <= 0.0f) return 0.0f;
            return 1.0f - std::min(1.0f, (1.0f - b) / s);
        case BlendMode::SoftLight:
            if (s <= 0.5f) return b - (1.0f - 2.0f * s) * b * (1.0f - b);
            return b + (2.0f * s - 1.0f) * (softLightLift(b) - b);
        case BlendMode::HardLight: return hardLight(b, s);
    }
    return s;
}

QImage TextureBlender::stretched(const QImage& texture, QSize size) {
    const StretchedRows rows(texture, size);
    QImage result(size, QImage::Format_ARGB32);
    if (!rows.isValid() || result.isNull()) return result;
    RowParallel::forRows(size.height(), size.width(), [&](int firstRow, int endRow) {
        std::vector<uint8_t> scratch;
        for (int y = firstRow; y < endRow; ++y)
            std::memcpy(result.scanLine(y), rows.row(y, scratch), static_cast<size_t>(size.width()) * 4);
    });
    return result;
}

void TextureBlender::overlay(QImage& canvas, const QImage& texture, BlendMode mode, float opacity) {
    if (texture.isNull() || canvas.isNull()) return;
    // The texture is resampled row by row as it is blended: no full-size copy of it.
    const StretchedRows rows(texture, canvas.size());
    if (!rows.isValid()) return;
    const std::vector<uint8_t> opaqueMix = mixTable(mode, opacity);
    const std::vector<uint8_t> blended = mixTable(mode, 1.0f);
    const int width = canvas.width();
    // bits() detaches a shared image, so it is called once here, before the threads start writing.
    uint8_t* const firstRow = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    RowParallel::forRows(canvas.height(), width, [&](int bandStart, int bandEnd) {
        std::vector<uint8_t> scratch;
        for (int y = bandStart; y < bandEnd; ++y) {
            const uint8_t* in = rows.row(y, scratch);
            uint8_t* out = firstRow + y * stride;
            for (int x = 0; x < width; ++x) {
                const uint8_t* s = in + x * 4;
                uint8_t* p = out + x * 4;
                if (s[3] == 255) {
                    for (int c = 0; c < 3; ++c) p[c] = opaqueMix[p[c] * 256 + s[c]];
                    continue;
                }
                // The weight already contains the opacity, so the full-strength table is used
                // below; opaqueMix would apply the opacity twice. Opacity 0.5 and alpha 128 give
                // 64, and alpha 0 leaves the canvas byte as it was.
                const int weight = static_cast<int>(std::lround(opacity * s[3]));  // 0..255
                for (int c = 0; c < 3; ++c) {
                    const int mixed = p[c] * (255 - weight) + blended[p[c] * 256 + s[c]] * weight;
                    p[c] = static_cast<uint8_t>((mixed + 127) / 255);
                }
            }
        }
    });
}

}  // namespace engine
