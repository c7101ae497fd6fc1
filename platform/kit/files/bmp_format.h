#pragma once

#include <cstdint>

#include "formats/little_endian.h"

namespace kit {

using formats::Le;

struct BmpFileHeader {
    /// "BM".
    static constexpr uint16_t kSignature = 0x4D42;

    Le<uint16_t> signature = kSignature;
    Le<uint32_t> fileSize;
    Le<uint32_t> reserved;
    Le<uint32_t> dataOffset;
};

enum class BmpCoding : uint32_t { Rows = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

/// Follows the file header. Later versions of it are longer and begin the same way.
struct BmpInfoHeader {
    Le<uint32_t> headerSize;
    Le<int32_t> width;
    Le<int32_t> height;  ///< Negative when the top row comes first.
    Le<uint16_t> planes;
    Le<uint16_t> bitsPerPixel;
    Le<BmpCoding> coding;
    Le<uint32_t> dataSize;
    Le<int32_t> pixelsPerMetreAcross, pixelsPerMetreDown;
    Le<uint32_t> coloursUsed, coloursImportant;
};
static_assert(sizeof(BmpFileHeader) == 14 && sizeof(BmpInfoHeader) == 40);

constexpr double kMetresPerInch = 0.0254;

constexpr size_t BmpRowBytes(size_t width, size_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

}  // namespace kit
