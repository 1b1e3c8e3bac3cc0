#pragma once

#include <QRect>

#include <cstdint>
#include <optional>

// The byte rules of the mask buffers (one byte per pixel, stride = width; bit 0 marks pixels the
// eraser touched).
class QSMaskMerge {
public:
    QSMaskMerge() = delete;

    // Merges the stroke canvas into the buffer within `area` and clears the canvas there.
    // Painting never lowers a value and keeps bit 0 as it was; erasing scales the value down by
    // the coverage and sets bit 0.
    static void mergeCanvas(uint8_t* canvas, uint8_t* buffer, int width, const QRect& area, bool painting);
    static uint8_t paintedValue(uint8_t buffer, uint8_t coverage) {
        const uint8_t value = (buffer & 1) ? (coverage | 1) : (coverage & 0xFE);
        return buffer < value ? value : buffer;
    }
    static uint8_t erasedValue(uint8_t buffer, uint8_t coverage) {
        if (buffer == 0) return 0;
        return static_cast<uint8_t>(((buffer * (255 - coverage)) >> 8) | 1);
    }

    // Fills every area enclosed by a closed loop of fully painted pixels with 254; partly painted
    // pixels outside every loop lose their eraser mark, erased pixels inside a loop keep theirs.
    // Returns the area of the bytes it changed (none when nothing changed).
    static std::optional<QRect> fillClosedLoop(uint8_t* buffer, int width, int height);
    // A pixel's value after the loop fill, by whether a loop encloses it (or it is part of one).
    static uint8_t filledValue(uint8_t value, bool enclosed);
    // The smallest rectangle holding every non-zero byte; none for an empty buffer.
    static std::optional<QRect> usedArea(const uint8_t* buffer, int width, int height);
};
