#pragma once

#include <cstdint>
#include <functional>

#include "formats/bytes.h"

namespace kit {

using formats::Bytes;
using formats::ByteSpan;
using formats::ByteView;

/// The size of a page in pixels. None exists that is empty or beyond the limits, so memory can be taken for any.
class Size {
public:
    static constexpr int64_t kMaxSide = UINT16_MAX;
    /// Enough for A4 at 1200 dpi.
    static constexpr int64_t kMaxPixels = 200'000'000;

    Size(int64_t width, int64_t height);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    /// The bytes of a row of one-bit pixels.
    size_t rowBytes() const { return (width_ + 7) / 8; }

    bool operator==(const Size&) const = default;

private:
    uint32_t width_;
    uint32_t height_;
};

/// Whole dots per inch; 0 where it is not known.
struct Resolution {
    int32_t x = 0;
    int32_t y = 0;
};

/// Files count in centimetres and metres, in which 204 dpi comes out as 203.99: so this rounds.
int32_t WholeDpi(double dpi);

enum class Pixels {
    Bilevel,  ///< Eight in a byte, the leftmost in the top bit. 1 is black.
    Grey,     ///< One in a byte, from black at 0 to white at 255.
};

using RowHandler = std::function<void(ByteView row)>;

/// A page whose pixels are decoded only as they are read, a row at a time.
struct Page {
    Size size;
    Resolution resolution;
    Pixels pixels;
    std::function<void(const RowHandler&)> readRows;
    bool bottomUp = false;  ///< The rows come from the last to the first.
};

}  // namespace kit
