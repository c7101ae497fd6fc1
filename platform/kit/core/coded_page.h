#pragma once

#include "platform/kit/core/page.h"
#include "platform/kit/core/tags.h"

namespace kit {

/// A page of one-bit pixels on its way through a pipe.
struct CodedPage {
    Size size;
    int32_t compression;
    int32_t photometric;
    /// Uncompressed rows are padded to whole bytes, with white.
    Bytes data;

    ByteView RasterRow(size_t y) const { return ByteView(data).subspan(y * size.rowBytes(), size.rowBytes()); }
    /// Eight white pixels.
    uint8_t WhiteByte() const { return photometric == photometric::kWhiteIsZero ? 0x00 : 0xFF; }
};

/// A PCX row has an even number of bytes.
inline size_t PcxRowBytes(Size size) { return (size.rowBytes() + 1) / 2 * 2; }

}  // namespace kit
