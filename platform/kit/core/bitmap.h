#pragma once

#include "platform/kit/core/page.h"

namespace kit {

/// A whole page of bilevel pixels, white at first. The bits behind the end of a row stay 0.
struct Bitmap {
    explicit Bitmap(Size pageSize) : size(pageSize), bits(size.rowBytes() * size.height()) {}

    ByteSpan Row(size_t y) { return ByteSpan(bits).subspan(y * size.rowBytes(), size.rowBytes()); }
    ByteView Row(size_t y) const { return ByteView(bits).subspan(y * size.rowBytes(), size.rowBytes()); }

    /// Takes as much of `pixels` as fits.
    void SetRow(size_t y, ByteView pixels);
    void SetBlack(size_t x, size_t y) { bits[y * size.rowBytes() + x / 8] |= 0x80 >> x % 8; }

    Size size;
    Bytes bits;
};

void Invert(ByteSpan bits);
void FlipRows(Bitmap& bitmap);
Bitmap TurnClockwise(const Bitmap& bitmap);

/// `bitmap` at the top left of a white page, which cuts off what does not fit.
Bitmap PlaceInBox(const Bitmap& bitmap, Size box);

}  // namespace kit
