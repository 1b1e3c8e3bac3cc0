#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// The six mask buffers of the picture, one per slot, for the whole process. The canvas writes
// them on the main thread and lends the pointer table to the engine and the draft store. A freed
// entry reads null, so nobody holds a dangling pointer through the table. Next to them lie the
// draft baselines: references to a restored draft's mask bytes, shared, not copied.
class QSMaskBufferTable {
public:
    static constexpr int kSlotCount = 6;

    static QSMaskBufferTable& shared();

    QSMaskBufferTable() = default;
    QSMaskBufferTable(const QSMaskBufferTable&) = delete;
    QSMaskBufferTable& operator=(const QSMaskBufferTable&) = delete;

    static bool isSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

    // Null outside 0 to 5 and for a slot without a buffer.
    uint8_t* buffer(int slot) const;
    // The slot's buffer, allocated and zeroed first when it has none; null outside 0 to 5.
    uint8_t* ensure(int slot, size_t bytes);
    // The slot's buffer becomes a new copy of the bytes.
    uint8_t* adopt(int slot, const QByteArray& bytes);
    size_t bufferSize(int slot) const { return isSlot(slot) ? sizes_[slot] : 0; }
    // The six pointers, as the engine and the draft store read them.
    const uint8_t* const* table() const { return table_.data(); }

    const QByteArray& baseline(int slot) const;
    void setBaseline(int slot, const QByteArray& bytes);

    // Frees every buffer (the entries read null) and drops the baselines.
    void freeAll();

private:
    std::array<std::unique_ptr<uint8_t[]>, kSlotCount> owners_;
    std::array<const uint8_t*, kSlotCount> table_{};
    std::array<size_t, kSlotCount> sizes_{};
    std::array<QByteArray, kSlotCount> baselines_;
};
