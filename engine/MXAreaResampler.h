#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>

// Draws an upright RGB picture into a rectangle of an RGB target, the way a high-quality draw
// does: where the picture shrinks, each target pixel is the mean of the source area it covers
// (so fine detail averages out instead of aliasing); where it grows, bilinear between pixel
// centres. The rectangle may overflow the target; what falls outside is cut off.
class MXAreaResampler {
public:
    MXAreaResampler() = delete;

    // Upright pixel (x, y) of the source lies at origin + x * stepX + y * stepY.
    struct Source {
        const uint8_t* origin = nullptr;
        long stepX = 3;
        long stepY = 0;
        QSize size;
    };

    // target: size.width() x size.height() x 3 bytes, stride width x 3.
    static bool draw(const Source& source, QRect rect, uint8_t* target, QSize size);
};
