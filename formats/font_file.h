#pragma once

#include <array>
#include <cstdint>

#include "formats/little_endian.h"

namespace formats {

/// The start of a .FNT file. The glyphs follow in character order, top row first, bit 7 leftmost, 1 black.
struct FontHeader {
    std::array<uint8_t, 12> label{};  ///< Not read by the driver.
    uint8_t firstCharacter = 0;
    uint8_t lastCharacter = 0;
    Le<uint16_t> widthBytes;
    Le<uint16_t> height;

    size_t GlyphSize() const { return size_t{widthBytes} * height; }
};
static_assert(sizeof(FontHeader) == 18);

}  // namespace formats
