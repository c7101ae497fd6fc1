/*
 * Picks the pixel format that a palette allows and converts index rows into it, reusing one row
 * buffer.
 */
#include "platform/kit/core/palette.h"

#include <algorithm>

#include "platform/kit/core/bitmap.h"

namespace kit {
namespace {

// Greys 255 apart can only be 0 and 255, in either order.
bool IsBlackAndWhite(const Palette& palette, unsigned bits) {
    return bits == 1 && std::abs(palette[0] - palette[1]) == UINT8_MAX;
}

}  // namespace

IndexedRows::IndexedRows(const Palette& palette, unsigned bitsPerIndex, Size size)
    : palette_(palette),
      bits_(bitsPerIndex),
      pixels_(IsBlackAndWhite(palette, bitsPerIndex) ? Pixels::Bilevel : Pixels::Grey),
      row_(pixels_ == Pixels::Bilevel ? size.rowBytes() : size.width()) {}

ByteView IndexedRows::Convert(ByteView indexes) {
    if (pixels_ == Pixels::Grey) {
        for (size_t x = 0; x < row_.size(); ++x) row_[x] = palette_[IndexAt(indexes, x, bits_)];
    } else {
        std::copy_n(indexes.begin(), row_.size(), row_.begin());
        // In bilevel pixels 1 is black, so indexes whose 0 is black must be flipped.
        if (palette_[0] == 0) Invert(row_);
    }
    return row_;
}

}  // namespace kit
