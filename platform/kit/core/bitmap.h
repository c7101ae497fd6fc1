#pragma once

#include "platform/kit/core/page.h"

namespace kit {

/// A whole page of bilevel pixels, white at first. The bits behind the end of a row stay 0.
struct Bitmap {
    explicit Bitmap(Size pageSize) : size(pageSize), bits(size.rowBytes() * size.height()) {}

    ByteView Row(size_t y) const { return ByteView(bits).subspan(y * size.rowBytes(), size.rowBytes()); }

    /// Both drop what lies outside the page.
    void SetRow(size_t y, ByteView pixels);
    void SetBlack(size_t x, size_t y) {
        if (x < size.width() && y < size.height()) bits[y * size.rowBytes() + x / 8] |= 0x80 >> x % 8;
    }

    Size size;
    Bytes bits;
};

void Invert(ByteSpan bits);

/// `bitmap`, turned a quarter, at the top left of a white sheet.
Bitmap TurnClockwise(const Bitmap& bitmap, Size sheetSize);

}  // namespace kit
