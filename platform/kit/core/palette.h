#pragma once

#include <array>

#include "platform/kit/core/page.h"

namespace kit {

constexpr uint8_t GreyOf(unsigned red, unsigned green, unsigned blue) {
    return static_cast<uint8_t>((77 * red + 150 * green + 29 * blue + 128) >> 8);
}

/// The grey of each index.
using Palette = std::array<uint8_t, 256>;

/// Turns rows of palette indexes, of 1, 2, 4 or 8 bits with the leftmost on top, into the pixels of a page.
class IndexedRows {
public:
    IndexedRows(const Palette& palette, unsigned bitsPerIndex, Size size);

    /// Bilevel when there is nothing but black and white to choose from.
    Pixels pixels() const { return pixels_; }
    /// Valid until the next call.
    ByteView Convert(ByteView indexes);

private:
    Palette palette_;
    unsigned bits_;
    Pixels pixels_;
    Bytes row_;
};

/// Index `x` of a row of indexes.
constexpr unsigned IndexAt(ByteView indexes, size_t x, unsigned bits) {
    return indexes[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
}

}  // namespace kit
