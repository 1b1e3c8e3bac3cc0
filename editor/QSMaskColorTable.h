#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

// The overlay colours: 8 rows (row = slot) of 256 words, each the row's colour premultiplied by
// the mask value, laid out as 32-bit premultiplied ARGB words. Overlays are built by lookup only.
class QSMaskColorTable {
public:
    static constexpr int kRows = 8;

    QSMaskColorTable();

    uint32_t entry(int row, uint8_t value) const { return rows_[row & 7][value]; }

    // The edited slot's overlay: the slot's entry for every non-zero byte, transparent elsewhere.
    QImage slotOverlay(const uint8_t* mask, int width, int height, int slot) const;
    // Refreshes only `area` of an overlay made by slotOverlay.
    void updateSlotOverlay(QImage& overlay, const uint8_t* mask, const QRect& area, int slot) const;
    // The other slots' overlay: slots 1 to 5 except the edited one, a later slot over an earlier one.
    QImage othersOverlay(const uint8_t* const masks[], int width, int height, int editedSlot) const;

private:
    std::array<std::array<uint32_t, 256>, kRows> rows_{};
};
