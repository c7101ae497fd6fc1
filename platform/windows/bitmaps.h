#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// Memory device contexts and one-bit bitmaps. A call that makes one returns 0 when it cannot.
namespace win {

using HDC = uint16_t;
using HBITMAP = uint16_t;

struct BITMAPINFO {
    struct Colour {
        uint8_t blue, green, red, reserved;
    };

    uint32_t headerSize;
    int32_t width, height;
    uint16_t planes, bitsPerPixel;
    uint32_t compression, imageSize;
    int32_t pixelsPerMetreAcross, pixelsPerMetreDown;
    uint32_t coloursUsed, coloursImportant;
    std::array<Colour, 2> colours;
};
static_assert(sizeof(BITMAPINFO) == 48);

/// A bitmap's bits run from the top row down, each row padded to whole 16-bit words. A set bit is white.
constexpr size_t BitmapRowBytes(size_t width) { return (width + 15) / 16 * 2; }

[[nodiscard]] HDC CreateCompatibleDC();
void DeleteDC(HDC context);

/// The new bitmap is black. Its sides are at most 65535 pixels.
[[nodiscard]] HBITMAP CreateDIBitmap(HDC context, const BITMAPINFO& info);
void DeleteObject(HBITMAP bitmap);

/// Both return the number of bytes copied: 0 when there is no such bitmap.
[[nodiscard]] size_t GetBitmapBits(HBITMAP bitmap, std::span<uint8_t> bits);
[[nodiscard]] size_t SetBitmapBits(HBITMAP bitmap, std::span<const uint8_t> bits);

}  // namespace win
