#include "platform/kit/core/bitmap.h"

#include <algorithm>
#include <bit>

namespace kit {

void Bitmap::SetRow(size_t y, ByteView pixels) {
    const ByteSpan row = Row(y);
    std::copy_n(pixels.begin(), std::min(pixels.size(), row.size()), row.begin());
    row.back() &= 0xFF << (8 * row.size() - size.width());
}

void Invert(ByteSpan bits) {
    for (uint8_t& byte : bits) byte = ~byte;
}

void FlipRows(Bitmap& bitmap) {
    for (size_t top = 0, bottom = bitmap.size.height() - 1; top < bottom; ++top, --bottom) {
        const ByteSpan row = bitmap.Row(top);
        std::swap_ranges(row.begin(), row.end(), bitmap.Row(bottom).begin());
    }
}

Bitmap TurnClockwise(const Bitmap& bitmap) {
    const uint32_t height = bitmap.size.height();
    Bitmap turned(Size(height, bitmap.size.width()));
    for (uint32_t y = 0; y < height; ++y) {
        const ByteView row = bitmap.Row(y);
        for (size_t i = 0; i < row.size(); ++i) {
            for (unsigned black = row[i]; black != 0; black &= black - 1) {
                turned.SetBlack(height - 1 - y, 8 * i + 7 - std::countr_zero(black));
            }
        }
    }
    return turned;
}

Bitmap PlaceInBox(const Bitmap& bitmap, Size box) {
    Bitmap placed(box);
    for (uint32_t y = 0; y < std::min(box.height(), bitmap.size.height()); ++y) placed.SetRow(y, bitmap.Row(y));
    return placed;
}

}  // namespace kit
