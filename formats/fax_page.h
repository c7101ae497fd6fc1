#pragma once

#include <array>
#include <cstdint>

namespace formats {

constexpr size_t kScanlinePixels = 1728;
constexpr size_t kScanlineBytes = kScanlinePixels / 8;

/// One row of a fax page: the leftmost pixel is bit 7 of the first byte, and 1 is black.
using Scanline = std::array<uint8_t, kScanlineBytes>;

}  // namespace formats
