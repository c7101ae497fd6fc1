/*
 * Fills, inverts and turns one-bit pages, whose leftmost pixel is the top bit of a byte.
 */
#include "platform/kit/core/bitmap.h"

#include <algorithm>
#include <bit>

namespace kit {

void Bitmap::SetRow(size_t y, ByteView pixels) {
    if (y >= size.height()) return;
    const ByteSpan row = ByteSpan(bits).subspan(y * size.rowBytes(), size.rowBytes());
    std::copy_n(pixels.begin(), std::min(pixels.size(), row.size()), row.begin());
    // Clears the padding behind the last pixel: at 13 pixels, 16 - 13 = 3 low bits go.
    row.back() &= 0xFF << (8 * row.size() - size.width());
}

void Invert(ByteSpan bits) {
    for (uint8_t& byte : bits) byte = ~byte;
}

Bitmap TurnClockwise(const Bitmap& bitmap, Size sheetSize) {
    const uint32_t height = bitmap.size.height();
    Bitmap sheet(sheetSize);
    for (uint32_t y = 0; y < height; ++y) {
        const ByteView row = bitmap.Row(y);
        for (size_t i = 0; i < row.size(); ++i) {
            // Each round clears the lowest set bit, so white costs nothing. Pixel (x, y) lands at
            // (height - 1 - y, x).
            for (unsigned black = row[i]; black != 0; black &= black - 1) {
                sheet.SetBlack(height - 1 - y, 8 * i + 7 - std::countr_zero(black));
            }
        }
    }
    return sheet;
}

}  // namespace kit
