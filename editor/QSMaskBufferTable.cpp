/*
 * Keeps each slot's memory, its length and the pointer lent out through table() in step: ensure
 * and freeAll change all three together. Restored bytes come in through adopt, which relies on
 * ensure for a buffer of matching length.
 */
#include "editor/QSMaskBufferTable.h"

#include <cstring>

QSMaskBufferTable& QSMaskBufferTable::shared() {
    static QSMaskBufferTable table;
    return table;
}

uint8_t* QSMaskBufferTable::buffer(int slot) const {
    return isSlot(slot) ? owners_[slot].get() : nullptr;
}

uint8_t* QSMaskBufferTable::ensure(int slot, size_t bytes) {
    if (!isSlot(slot)) return nullptr;
    // A different size replaces the buffer with a zeroed one, so the old mask and pointers to it
    // are gone; with an equal size the contents and the address stay.
    if (!owners_[slot] || sizes_[slot] != bytes) {
        owners_[slot].reset(new uint8_t[bytes]());
        sizes_[slot] = bytes;
        table_[slot] = owners_[slot].get();
    }
    return owners_[slot].get();
}

uint8_t* QSMaskBufferTable::adopt(int slot, const QByteArray& bytes) {
    uint8_t* target = ensure(slot, static_cast<size_t>(bytes.size()));
    if (target) std::memcpy(target, bytes.constData(), static_cast<size_t>(bytes.size()));
    return target;
}

const QByteArray& QSMaskBufferTable::baseline(int slot) const {
    static const QByteArray none;
    return isSlot(slot) ? baselines_[slot] : none;
}

void QSMaskBufferTable::setBaseline(int slot, const QByteArray& bytes) {
    if (isSlot(slot)) baselines_[slot] = bytes;
}

void QSMaskBufferTable::freeAll() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        table_[slot] = nullptr;
        owners_[slot].reset();
        sizes_[slot] = 0;
        baselines_[slot] = QByteArray();
    }
}
