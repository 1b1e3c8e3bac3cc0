/*
 * Turns masks of one byte per pixel into premultiplied ARGB overlays by table lookup. The
 * constructor scales each slot's base colour by all 256 mask values; the overlay builders then
 * only index that table, stepping through the mask with the overlay's width as stride.
 */
#include "editor/QSMaskColorTable.h"

namespace {

struct BaseColour {
    uint32_t r, g, b, a;
};

// The colours are already premultiplied: no channel exceeds its row's alpha, and scaling all four
// by one value keeps it so.
constexpr BaseColour kBaseColours[QSMaskColorTable::kRows] = {
    {0, 0, 0, 0},      {128, 10, 10, 128}, {128, 128, 0, 128}, {10, 128, 10, 128},
    {0, 128, 128, 128}, {10, 10, 128, 128}, {128, 59, 0, 128},  {128, 0, 120, 128},
};

void lookUpRow(const uint8_t* mask, uint32_t* words, int count, const std::array<uint32_t, 256>& row) {
    for (int x = 0; x < count; ++x) words[x] = row[mask[x]];
}

}  // namespace

QSMaskColorTable::QSMaskColorTable() {
    for (int r = 0; r < kRows; ++r) {
        const BaseColour& c = kBaseColours[r];
        // Row 1 at v = 255: alpha and red become 128 * 255 >> 8 = 127, green and blue 10 * 255 >>
        // 8 = 9, so the word is 0x7F7F0909.
        for (uint32_t v = 0; v < 256; ++v)
            rows_[r][v] = ((c.a * v) >> 8) << 24 | ((c.r * v) >> 8) << 16 | ((c.g * v) >> 8) << 8 | ((c.b * v) >> 8);
    }
}

QImage QSMaskColorTable::slotOverlay(const uint8_t* mask, int width, int height, int slot) const {
    QImage overlay(width, height, QImage::Format_ARGB32_Premultiplied);
    updateSlotOverlay(overlay, mask, QRect(0, 0, width, height), slot);
    return overlay;
}

void QSMaskColorTable::updateSlotOverlay(QImage& overlay, const uint8_t* mask, const QRect& area, int slot) const {
    const QRect clipped = area & overlay.rect();
    const int width = overlay.width();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* words = reinterpret_cast<uint32_t*>(overlay.scanLine(y)) + clipped.left();
        lookUpRow(mask + static_cast<size_t>(y) * width + clipped.left(), words, clipped.width(), rows_[slot & 7]);
    }
}

QImage QSMaskColorTable::othersOverlay(const uint8_t* const masks[], int width, int height, int editedSlot) const {
    QImage overlay(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised, and the loops below skip zero bytes.
    overlay.fill(0);
    for (int slot = 1; slot < 6; ++slot) {
        const uint8_t* mask = masks[slot];
        if (slot == editedSlot || !mask) continue;
        for (int y = 0; y < height; ++y) {
            auto* words = reinterpret_cast<uint32_t*>(overlay.scanLine(y));
            const uint8_t* row = mask + static_cast<size_t>(y) * width;
            // A non-zero byte replaces the earlier slot's word without blending; a zero byte lets
            // it show.
            for (int x = 0; x < width; ++x)
                if (row[x]) words[x] = rows_[slot][row[x]];
        }
    }
    return overlay;
}
