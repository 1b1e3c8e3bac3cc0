/*
 * Finds the orientation value in a JPEG's metadata. read() hops from one marker segment to the
 * next until it meets the Exif block, then hands that block to orientationInTiff(), which looks
 * through its first directory. Reads go through ByteView, whose multi-byte readers return nothing
 * past the end; wherever the data does not fit, the answer is 1.
 */
#include "engine/MXExifOrientation.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int kDefault = 1;
constexpr uint16_t kOrientationTag = 0x0112;

class ByteView {
public:
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The first test keeps the unsigned subtraction from wrapping. With 10 bytes, offset 8 and
    // count 4, the second compares 4 with 2 and fails.
    bool has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }
    std::optional<uint16_t> u16(size_t offset, bool little) const {
        if (!has(offset, 2)) return std::nullopt;
        return little ? uint16_t(data_[offset] | data_[offset + 1] << 8) : uint16_t(data_[offset] << 8 | data_[offset + 1]);
    }
    std::optional<uint32_t> u32(size_t offset, bool little) const {
        const auto first = u16(offset, little), second = u16(offset + 2, little);
        if (!first || !second) return std::nullopt;
        return little ? uint32_t(*first) | uint32_t(*second) << 16 : uint32_t(*first) << 16 | uint32_t(*second);
    }
    const uint8_t* at(size_t offset) const { return data_ + offset; }

private:
    const uint8_t* data_;
    size_t size_;
};

// The orientation entry of IFD0 inside a TIFF block.
int orientationInTiff(const ByteView& tiff) {
    if (!tiff.has(0, 8)) return kDefault;
    const bool little = tiff.at(0)[0] == 'I' && tiff.at(0)[1] == 'I';
    const bool big = tiff.at(0)[0] == 'M' && tiff.at(0)[1] == 'M';
    if (!little && !big) return kDefault;
    // An empty optional also differs from 42, so a failed read ends here too.
    if (tiff.u16(2, little) != 42) return kDefault;
    const auto ifd = tiff.u32(4, little);
    if (!ifd) return kDefault;
    const auto count = tiff.u16(*ifd, little);
    if (!count) return kDefault;
    for (size_t i = 0; i < *count; ++i) {
        // The entries follow the two-byte count and take 12 bytes each: with the directory at 8,
        // they start at 10, 22, 34.
        const size_t entry = size_t(*ifd) + 2 + i * 12;
        const auto tag = tiff.u16(entry, little);
        if (!tag) return kDefault;
        if (*tag != kOrientationTag) continue;
        const auto value = tiff.u16(entry + 8, little);  // a SHORT lies at the start of the value field
        return value && *value >= 1 && *value <= 8 ? *value : kDefault;
    }
    return kDefault;
}

}  // namespace

int MXExifOrientation::read(const QByteArray& jpeg) {
    const ByteView bytes(reinterpret_cast<const uint8_t*>(jpeg.constData()), static_cast<size_t>(jpeg.size()));
    if (!bytes.has(0, 2) || bytes.at(0)[0] != 0xFF || bytes.at(0)[1] != 0xD8) return kDefault;
    size_t offset = 2;
    // Walk the marker segments up to the start of the scan.
    while (bytes.has(offset, 4)) {
        if (bytes.at(offset)[0] != 0xFF) return kDefault;
        const uint8_t marker = bytes.at(offset)[1];
        if (marker == 0xDA || marker == 0xD9) return kDefault;
        if (marker == 0xFF) {  // fill byte
            ++offset;
            continue;
        }
        const auto length = bytes.u16(offset + 2, false);
        // The length counts its own two bytes, so less than 2 is malformed. Checking the whole
        // segment here is what lets the code below read the body directly.
        if (!length || *length < 2 || !bytes.has(offset + 2, *length)) return kDefault;
        const size_t body = offset + 4;
        const size_t bodySize = *length - 2u;
        // Other data can share this marker; without the Exif signature the segment is skipped and
        // the walk goes on.
        if (marker == 0xE1 && bodySize >= 6 && std::equal(bytes.at(body), bytes.at(body) + 6, "Exif\0\0")) {
            return orientationInTiff(ByteView(bytes.at(body + 6), bodySize - 6));
        }
        // The length leaves out the two marker bytes: a segment at 2 with length 16 is followed by
        // one at 20.
        offset += 2 + *length;
    }
    return kDefault;
}
