#pragma once

#include <array>
#include <cstdint>

#include "formats/bytes.h"
#include "formats/little_endian.h"

namespace formats {

constexpr uint8_t kPcxManufacturer = 10;
constexpr uint8_t kPcxRunLengthEncoding = 1;

struct PcxHeader {
    uint8_t manufacturer = 0;
    uint8_t version = 0;
    uint8_t encoding = 0;
    uint8_t bitsPerPixel = 0;
    Le<uint16_t> xmin, ymin, xmax, ymax;
    Le<uint16_t> horizontalDpi, verticalDpi;
    std::array<uint8_t, 48> palette{};
    uint8_t reserved = 0;
    uint8_t planes = 0;
    Le<uint16_t> bytesPerLine;
    Le<uint16_t> paletteType;
    std::array<uint8_t, 58> filler{};

    /// The format has no magic number, so this is only as strict as a reader needs.
    bool HasSignature() const { return manufacturer == kPcxManufacturer && version < 32 && bytesPerLine != 0; }
};
static_assert(sizeof(PcxHeader) == 128);

/// In run-length data, a byte with both top bits set counts the byte that follows it.
constexpr uint8_t kPcxRunMark = 0xC0;
constexpr uint8_t kPcxLongestRun = 0x3F;
constexpr bool IsPcxRunCount(uint8_t byte) { return byte >= kPcxRunMark; }
constexpr uint8_t PcxRunLength(uint8_t count) { return count & kPcxLongestRun; }

/// Appends `row` as run-length data, each byte first XORed with `flip`. That takes at most two bytes for each.
void PackPcxRow(Bytes& out, ByteView row, uint8_t flip = 0);

}  // namespace formats
