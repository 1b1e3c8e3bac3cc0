#include "engine/filter/BlendMode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/filter/RowParallel.h"

namespace engine {
namespace {

float softLightLift(float backdrop) {
    if (backdrop <= 0.25f) return ((16.0f * backdrop - 12.0f) * backdrop + 4.0f) * backdrop;
    return std::sqrt(backdrop);
}

float multiply(float b, float s) { return b * s; }
float screen(float b, float s) { return b + s - b * s; }
float hardLight(float b, float s) { return s <= 0.5f ? multiply(b, 2.0f * s) : screen(b, 2.0f * s - 1.0f); }

// result[backdrop * 256 + source] for an opaque source at the given opacity.
std::vector<uint8_t> mixTable(BlendMode mode, float opacity) {
    std::vector<uint8_t> table(256 * 256);
    for (int b = 0; b < 256; ++b) {
        const float backdrop = b / 255.0f;
        for (int s = 0; s < 256; ++s) {
            const float blended = TextureBlender::blend(mode, backdrop, s / 255.0f);
            const float mixed = (1.0f - opacity) * backdrop + opacity * blended;
            table[b * 256 + s] = static_cast<uint8_t>(std::clamp(std::lround(mixed * 255.0f), 0L, 255L));
        }
    }
    return table;
}

struct Tap {
    int first;
    int second;
    int weight;  // of second, 0..256
};

std::vector<Tap> taps(int sourceLength, int targetLength) {
    std::vector<Tap> result(targetLength);
    const double step = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const double position = std::clamp((i + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(position);
        result[i] = {first, std::min(first + 1, sourceLength - 1),
                     static_cast<int>(std::lround((position - first) * 256))};
    }
    return result;
}

}  // namespace

float TextureBlender::blend(BlendMode mode, float b, float s) {
    switch (mode) {
        case BlendMode::Normal: return s;
        case BlendMode::Multiply: return multiply(b, s);
        case BlendMode::Screen: return screen(b, s);
        case BlendMode::Overlay: return hardLight(s, b);
        case BlendMode::Darken: return std::min(b, s);
        case BlendMode::ColorBurn:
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
    QImage source = texture.convertToFormat(QImage::Format_ARGB32);
    if (source.size() == size) return source;  // already one texel per pixel
    QImage result(size, QImage::Format_ARGB32);
    if (source.isNull() || result.isNull()) return result;
    const std::vector<Tap> columns = taps(source.width(), size.width());
    const std::vector<Tap> rows = taps(source.height(), size.height());
    RowParallel::forRows(size.height(), size.width(), [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const Tap& row = rows[y];
            const uint8_t* top = source.constScanLine(row.first);
            const uint8_t* bottom = source.constScanLine(row.second);
            uint8_t* out = result.scanLine(y);
            for (int x = 0; x < size.width(); ++x) {
                const Tap& column = columns[x];
                const uint8_t* a = top + column.first * 4;
                const uint8_t* b = top + column.second * 4;
                const uint8_t* c = bottom + column.first * 4;
                const uint8_t* d = bottom + column.second * 4;
                for (int channel = 0; channel < 4; ++channel) {
                    const int upper = a[channel] * (256 - column.weight) + b[channel] * column.weight;
                    const int lower = c[channel] * (256 - column.weight) + d[channel] * column.weight;
                    out[x * 4 + channel] =
                        static_cast<uint8_t>((upper * (256 - row.weight) + lower * row.weight + (1 << 15)) >> 16);
                }
            }
        }
    });
    return result;
}

void TextureBlender::overlay(QImage& canvas, const QImage& texture, BlendMode mode, float opacity) {
    if (texture.isNull() || canvas.isNull()) return;
    const QImage source = stretched(texture, canvas.size());
    const std::vector<uint8_t> opaqueMix = mixTable(mode, opacity);
    const std::vector<uint8_t> blended = mixTable(mode, 1.0f);
    RowParallel::forRows(canvas.height(), canvas.width(), [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const uint8_t* in = source.constScanLine(y);
            uint8_t* out = canvas.scanLine(y);
            for (int x = 0; x < canvas.width(); ++x) {
                const uint8_t* s = in + x * 4;
                uint8_t* p = out + x * 4;
                if (s[3] == 255) {
                    for (int c = 0; c < 3; ++c) p[c] = opaqueMix[p[c] * 256 + s[c]];
                    continue;
                }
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
