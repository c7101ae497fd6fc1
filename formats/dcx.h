#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/little_endian.h"

namespace formats {

constexpr uint32_t kDcxMagic = 987654321;
constexpr size_t kDcxTableEntries = 1024;
/// One entry is needed for the 0 that ends the table.
constexpr size_t kDcxMaxPages = kDcxTableEntries - 1;

/// The start of a file of PCX pages. A page runs from its offset to the nearest offset above it, or to the file's end.
struct DcxHeader {
    Le<uint32_t> magic = kDcxMagic;
    std::array<Le<uint32_t>, kDcxTableEntries> pageOffsets{};

    size_t PageCount() const { return std::find(pageOffsets.begin(), pageOffsets.end(), 0U) - pageOffsets.begin(); }

    /// Where in the file the table entry of a page lies. Pages count from 1.
    static constexpr uint32_t EntryOffset(uint32_t page) { return 4 * page; }
};
static_assert(sizeof(DcxHeader) == 4100);

}  // namespace formats
